/*
 * Checks the keyboard shortcuts list from its data to the sheet shown over the main window. One
 * test reads the static columns; the others drive a real window through the command bus, a
 * synthetic key event and clicks, then look at the host's anchor and view. The fixture starts at
 * the welcome step of first launch, during which the sheet must stay shut, so a test that wants it
 * open has to call closeFirstLaunch() first.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/settings/ShortcutsSheet.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/ShortcutsSheetHost.h"
#include "Corvane/views/main/ShortcutsView.h"
#include "tests/Corvane/support/AccessibilityAudit.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

// The main window's content behind a first-launch sheet that the test closes.
class ShortcutsSheetTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        firstLaunch = std::make_unique<FirstLaunch>(FirstLaunch::Step::welcome, *models.defaults);
        ContentView::Services services = models.services();
        services.firstLaunch = firstLaunch.get();
        content = std::make_unique<ContentView>(services);
        content->resize(1240, 860);
        content->show();
        content->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    }

    void TearDown() override
    {
        // The content was given a raw pointer to firstLaunch, so it has to go first. The models,
        // which both use, are a member declared before them and outlive both.
        content.reset();
        firstLaunch.reset();
        GuiTest::TearDown();
    }

    ShortcutsSheetHost& host() const { return content->shortcutsSheet(); }

    // Ctrl and the key that types "/" on a US layout, on a layout where it types "-".
    void pressShortcutsKey()
    {
        // The key is described twice: 53 + 8 = 61 is the native scan code, which stays with the
        // physical key, while Qt::Key_Minus and "-" are what the layout makes of it. A match on
        // the typed character alone would miss this press. sendEvent() delivers synchronously and
        // does not take ownership, so the event can live on the stack and callers can check the
        // result at once.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Minus, Qt::ControlModifier, 53 + 8, 0, 0, u"-"_s);
        QApplication::sendEvent(content.get(), &override);
    }

    void closeFirstLaunch()
    {
        firstLaunch->setStep(FirstLaunch::Step::closed);
        // Keeps the event loop running for 400 ms after the step changes, so timers and posted
        // events are handled before a test opens the sheet.
        QTest::qWait(400);
    }

    // Declared first because SetUp() builds the other two members from it; members are destroyed
    // in reverse order, so it also goes last.
    WindowModels models;
    std::unique_ptr<FirstLaunch> firstLaunch;
    std::unique_ptr<ContentView> content;
};

} // namespace

TEST_F(ShortcutsSheetTest, TheListKeepsItsGroupsInTwoColumnsWithTheMenusOwnKeys)
{
    const std::vector<ShortcutsSheet::Column> columns = ShortcutsSheet::columns();
    QList<QStringList> titles;
    for (const ShortcutsSheet::Column& column : columns) {
        QStringList shown;
        for (const ShortcutsSheet::Group& group : column)
            shown.push_back(group.title);
        titles.push_back(shown);
    }
    EXPECT_EQ(titles,
              (QList<QStringList>{{u"The grid"_s, u"The board"_s, u"Tabs"_s}, {u"Analysis"_s, u"Everywhere"_s}}));
    // Looks a row up by its text within one column and group, both counted from 0: (1, 1) is
    // "Everywhere" and (0, 2) is "Tabs". A missing row gives an empty string, so the comparison
    // fails instead of reading out of range.
    const auto row = [&](std::size_t column, std::size_t group, const QString& what) {
        for (const ShortcutsSheet::Row& entry : columns[column][group].rows)
            if (entry.what == what)
                return entry.keys;
        return QString();
    };
    EXPECT_EQ(row(1, 1, u"Show or hide a block"_s), u"Ctrl+1–9"_s);
    EXPECT_EQ(row(1, 1, u"Save the range to the Range Library"_s), u"Ctrl+Shift+S"_s);
    EXPECT_EQ(row(1, 1, u"This list"_s), u"Ctrl+/"_s);
    EXPECT_EQ(row(0, 2, u"Previous tab, Home first"_s), u"Ctrl+Alt+Left or Ctrl+PgUp"_s);
    EXPECT_EQ(row(0, 2, u"Next tab"_s), u"Ctrl+Alt+Right or Ctrl+PgDown"_s);
    EXPECT_EQ(row(0, 0, u"This hand and every stronger one"_s), u"Ctrl-click"_s);
    EXPECT_EQ(row(1, 0, u"Delete at once"_s), u"Alt-click"_s);
    EXPECT_EQ(columns, ShortcutsSheet::columns());
}

TEST_F(ShortcutsSheetTest, DuringFirstLaunchNeitherTheHelpItemNorTheKeyOpensIt)
{
    // Tries both ways in while first launch is still open. The missing key view shows that nothing
    // was built, not merely that nothing is visible.
    models.bus.post(Command::showShortcuts);
    pressShortcutsKey();
    EXPECT_FALSE(host().anchor().isPresented());
    EXPECT_EQ(host().keyView(), nullptr);

    closeFirstLaunch();
    pressShortcutsKey();
    EXPECT_TRUE(host().anchor().isPresented());
    QTest::mouseClick(host().view()->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(host().anchor().isPresented());

    models.bus.post(Command::showShortcuts);
    ASSERT_TRUE(host().anchor().isPresented());
    // Kept to compare after the second post: the same pointer, and a single ShortcutsView found
    // under the window, prove that the open sheet was reused.
    ShortcutsView* shown = host().view();
    models.bus.post(Command::showShortcuts);
    EXPECT_EQ(host().view(), shown) << "a second post stacks nothing";
    EXPECT_EQ(content->window()->findChildren<ShortcutsView*>().size(), 1);
    // The key is sent to whatever has the focus, so Escape takes the route a user's press would.
    // Without a focus widget there would be nothing to send it to, hence the assertion.
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host().anchor().isPresented(); }));
}

TEST_F(ShortcutsSheetTest, TheSheetShowsUpperCasedTitlesSideBySideInAFixedWidth)
{
    closeFirstLaunch();
    models.bus.post(Command::showShortcuts);
    ShortcutsView* view = host().view();
    ASSERT_TRUE(view);
    EXPECT_EQ(host().anchor().panel().label(), u"Shortcuts"_s);
    QStringList titles;
    for (const QLabel* title : view->groupTitles())
        titles.push_back(title->text());
    // The same five titles as in the data test, upper-cased and flattened: the first column's
    // three, then the second column's two.
    EXPECT_EQ(titles, (QStringList{u"THE GRID"_s, u"THE BOARD"_s, u"TABS"_s, u"ANALYSIS"_s, u"EVERYWHERE"_s}));
    EXPECT_EQ(view->width(), 760);
    for (const QLabel* keys : view->keyLabels())
        EXPECT_EQ(keys->width(), 156) << keys->text().toStdString();
    ASSERT_EQ(view->columns().size(), 2);
    // QRect::right() is x + width - 1, hence the extra - 1. A first column ending at pixel 365 and
    // a second starting at 394 leave 394 - 365 - 1 = 28 pixels between them.
    EXPECT_EQ(view->columns()[1]->x() - view->columns()[0]->geometry().right() - 1, 28);
    for (const QLabel* what : view->whatLabels())
        EXPECT_LE(what->geometry().right(), what->parentWidget()->width()) << what->text().toStdString();
    EXPECT_TRUE(view->doneButton()->spec().isDefault);
    // The audit returns a list of problems, so comparing with an empty list prints what it found
    // when the test fails.
    EXPECT_EQ(accessibilitytest::accessibilityProblems(*view), std::vector<std::string>());
}
