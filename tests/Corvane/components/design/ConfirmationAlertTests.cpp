/*
 * Drives the confirmation alert through the real QMessageBox it opens. A box appears only while
 * the bound flag is true and a confirmation is set; answering it reports the answer, clears the
 * flag and removes the box. The flag is a plain bool, so after changing it a test must call
 * refresh or setConfirmation before the alert takes notice. Each reopening needs a new call to
 * box().
 */
#include "Corvane/components/design/ConfirmationAlert.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using Role = Confirmation::Answer::Role;

// Has one answer of each role, so a single confirmation covers the mapping to accept, destructive
// and reject buttons.
const Confirmation closeDraft{
    u"Close the draft \u201CUntitled 2\u201D?"_s,
    u"A draft isn\u2019t saved yet. Save names it and keeps it. Delete removes it for good."_s,
    {{u"Save\u2026"_s, Role::plain}, {u"Delete Draft"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}};

class ConfirmationAlertTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        window->show();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        // The alerts are locals of the test bodies, so they are destroyed before the parent window
        // they were given.
        window.reset();
        GuiTest::TearDown();
    }

    // Finds a button by its exact text and returns null if there is none. With equal titles it
    // yields only the first match, so the test with two such answers picks by role instead.
    QAbstractButton* button(QMessageBox& box, const QString& title)
    {
        for (QAbstractButton* b : box.buttons())
            if (b->text() == title)
                return b;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
    // Starts true, so setConfirmation opens the box at once. The alert writes to it through the
    // binding, and as a fixture member it outlives the alerts.
    bool presented = true;
    QList<Confirmation::Answer> answers;
    QList<Confirmation::Answer> cancels;
};

} // namespace

TEST_F(ConfirmationAlertTest, ShowsTheQuestionAndMessageAndRoutesTheAnswer)
{
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented),
                            [this](const Confirmation::Answer& a) { answers.append(a); });
    alert.setConfirmation(closeDraft);
    QMessageBox* box = alert.box();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), closeDraft.question);
    EXPECT_EQ(box->informativeText(), *closeDraft.message);
    ASSERT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->buttonRole(button(*box, u"Save\u2026"_s)), QMessageBox::AcceptRole);
    EXPECT_EQ(box->buttonRole(button(*box, u"Delete Draft"_s)), QMessageBox::DestructiveRole);
    EXPECT_EQ(box->buttonRole(button(*box, u"Cancel"_s)), QMessageBox::RejectRole);
    // The default is the plain answer, not the destructive one.
    EXPECT_EQ(box->defaultButton(), button(*box, u"Save\u2026"_s));

    QTest::mouseClick(button(*box, u"Delete Draft"_s), Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0], (Confirmation::Answer{u"Delete Draft"_s, Role::destructive}));
    EXPECT_FALSE(presented);
    // The box is asked for again here, since the pointer taken earlier belongs to a box that has
    // been dismissed.
    EXPECT_FALSE(alert.box());
}

// Goes through the combinations in turn: a confirmation without the flag, the flag without a
// confirmation, then both. Only the last one shows a box.
TEST_F(ConfirmationAlertTest, NothingShowsWithoutAConfirmationOrWhileNotPresented)
{
    presented = false;
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented), {});
    alert.setConfirmation(closeDraft);
    EXPECT_FALSE(alert.box());
    presented = true;
    alert.setConfirmation(std::nullopt);
    EXPECT_FALSE(alert.box());
    alert.setConfirmation(closeDraft);
    EXPECT_TRUE(alert.box());
    presented = false;
    // Writing to the bool notifies nobody; refresh makes the alert read it again and take the box
    // down.
    alert.refresh();
    EXPECT_FALSE(alert.box());
}

TEST_F(ConfirmationAlertTest, WithoutAMessageThereIsOnlyTheQuestionAndTheButtons)
{
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented), {});
    alert.setConfirmation(Confirmation{u"Delete the preset?"_s, std::nullopt, {{u"Delete"_s, Role::destructive}}});
    ASSERT_TRUE(alert.box());
    EXPECT_TRUE(alert.box()->informativeText().isEmpty());
    // The alert adds no Cancel button of its own, so a confirmation with one answer gives exactly
    // one button.
    EXPECT_EQ(alert.box()->buttons().size(), 1);
}

// With a second closure the cancel answer goes there and not to the first. In the tests that pass
// one closure, cancel arrives there like the other answers.
TEST_F(ConfirmationAlertTest, TheTwoClosureFormSendsCancelToOnCancelOnly)
{
    ConfirmationAlert alert(
        window.get(), Binding<bool>::of(presented), [this](const Confirmation::Answer& a) { answers.append(a); },
        [this](const Confirmation::Answer& a) { cancels.append(a); });
    alert.setConfirmation(closeDraft);
    QTest::mouseClick(button(*alert.box(), u"Cancel"_s), Qt::LeftButton);
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels[0].role, Role::cancel);

    presented = true;
    // The confirmation is kept after an answer, so raising the flag and refreshing opens the same
    // question again without another setConfirmation.
    alert.refresh();
    QTest::mouseClick(button(*alert.box(), u"Delete Draft"_s), Qt::LeftButton);
    EXPECT_EQ(cancels.size(), 1);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].role, Role::destructive);
}

TEST_F(ConfirmationAlertTest, EscapeCancelsAndNeverConfirms)
{
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented),
                            [this](const Confirmation::Answer& a) { answers.append(a); });
    alert.setConfirmation(closeDraft);
    QTest::keyClick(alert.box(), Qt::Key_Escape);
    // Escape counts as choosing the cancel answer, so the callback runs just as it would for a
    // click on Cancel.
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].role, Role::cancel);
    EXPECT_FALSE(presented);

    // A lone destructive answer is not taken for the answer to Escape.
    presented = true;
    alert.setConfirmation(Confirmation{u"Delete the preset?"_s, std::nullopt, {{u"Delete"_s, Role::destructive}}});
    ASSERT_TRUE(alert.box());
    // The box has a single button, and being the only one must not make a destructive answer the
    // default.
    EXPECT_NE(alert.box()->defaultButton(), alert.box()->buttons().first());
    QTest::keyClick(alert.box(), Qt::Key_Escape);
    // The count is still 1 from the first half: this time the box closes and clears the flag
    // without reporting an answer.
    EXPECT_EQ(answers.size(), 1);
    EXPECT_FALSE(presented);
    EXPECT_FALSE(alert.box());
}

// Both buttons read the same, so the title cannot tell which answer was chosen. The role reported
// must be that of the button clicked.
TEST_F(ConfirmationAlertTest, TwoAnswersMayShareATitle)
{
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented),
                            [this](const Confirmation::Answer& a) { answers.append(a); });
    alert.setConfirmation(
        Confirmation{u"Replace?"_s, std::nullopt, {{u"Replace"_s, Role::plain}, {u"Replace"_s, Role::destructive}}});
    const QList<QAbstractButton*> buttons = alert.box()->buttons();
    ASSERT_EQ(buttons.size(), 2);
    for (QAbstractButton* b : buttons)
        if (alert.box()->buttonRole(b) == QMessageBox::DestructiveRole)
            QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(answers[0].role, Role::destructive);
}

TEST_F(ConfirmationAlertTest, OutsideTextIsShownAsPlainText)
{
    ConfirmationAlert alert(window.get(), Binding<bool>::of(presented), {});
    // Contains markup and is used in both the question and the message, so each of the two texts
    // would show bold type if it were read as rich text.
    const QString name = u"<b>River</b> study"_s;
    alert.setConfirmation(
        Confirmation{u"Delete the spot "_s + Confirmation::subjectText(Confirmation::Name{name}) + u"?"_s,
                     u"<img src=x> "_s + name,
                     {{u"Delete"_s, Role::destructive}}});
    ASSERT_TRUE(alert.box());
    int shown = 0;
    for (const QLabel* label : alert.box()->findChildren<QLabel*>()) {
        if (!label->text().contains(u"River"_s))
            continue;
        ++shown;
        // Qt's default format, AutoText, guesses from the content and would treat these tags as
        // rich text, so the labels must be set to plain text explicitly.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    // One label for the question and one for the message. Without this count the loop would also
    // pass if no label contained the name.
    EXPECT_EQ(shown, 2);
}
