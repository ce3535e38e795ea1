/*
 * Opens a hand-setup sheet over a window made for the test, works it with simulated keys and
 * clicks, and compares its labels, its fields and the setup held by its editor. Typed text reaches
 * the setup only when it is committed, by Return, by focus leaving the field or by a click on a
 * chip or stepper button, and many checks turn on that moment. The start button hands the setup to
 * a callback, which the fixture records in a list. One test can open several sheets in turn, each
 * with a theme and a window of its own. Other tests cover seat geometry, scaling, tab order and
 * rendered pictures.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/hands/HandEntrySetupSheet.h"
#include "Corvane/views/hands/HandSetupFelt.h"
#include "tests/Corvane/support/CommaLocale.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A sheet over a window of its own at a workspace scale, recording what it hands on and
// whether it was still shown then.
class HandEntrySetupSheetTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The sheet is deleted ahead of its parent window. The guarded pointer is null if the
        // sheet has already gone, and deleting null does nothing.
        delete sheet.data();
        window.reset();
        GuiTest::TearDown();
    }

    HandEntrySetupSheet& open(int handed = 6, double scale = 1, ThemeMode mode = ThemeMode::light)
    {
        // Theme and window are members because the sheet goes on using them after this method
        // returns. A second call replaces both.
        theme = std::make_unique<Theme>(mode);
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        (new WorkspaceContext(window.get()))->setScale(scale);
        // The window has its scale before the sheet is built, so the sheet can take its first
        // sizes from it.
        sheet = new HandEntrySetupSheet(
            handed,
            [this](const HandEntrySetup::Setup& setup) {
                started.push_back(setup);
                // Read inside the callback, since only the state at that moment tells whether the
                // sheet closed before handing on the setup.
                shownAtStart = sheet && sheet->isVisible();
            },
            *theme, window.get());
        window->show();
        sheet->show();
        // EXPECT and not ASSERT, because ASSERT needs a void function and this one returns the
        // sheet.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        return *sheet;
    }

    // Types into the field after selecting what it holds, then presses Return.
    static void enter(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        // Selecting first makes the typed keys replace the old text instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Gives null if the field's editor is not a line edit.
    static QLineEdit* lineOf(MacTextField* field) { return qobject_cast<QLineEdit*>(field->editor()); }

    std::unique_ptr<Theme> theme;
    std::unique_ptr<QWidget> window;
    QPointer<HandEntrySetupSheet> sheet;
    // Not cleared when another sheet is opened, so an empty list at the end of a test covers all
    // the sheets it used.
    std::vector<HandEntrySetup::Setup> started;
    // Starts as true, so a false value proves that the callback ran and found the sheet closed.
    bool shownAtStart = true;
};

TEST_F(HandEntrySetupSheetTest, UntouchedStartHandsOnTheDefaultsOnceAfterTheSheetClosed)
{
    HandEntrySetupSheet& opened = open();
    EXPECT_EQ(opened.windowTitle(), u"New hand"_s);
    EXPECT_EQ(opened.windowModality(), Qt::WindowModal);
    // With neither a default role nor a shortcut, the button is not set off by a Return typed in a
    // field.
    EXPECT_FALSE(opened.startButton()->spec().isDefault);
    EXPECT_FALSE(opened.startButton()->spec().shortcut);
    QTest::mouseClick(opened.startButton(), Qt::LeftButton);
    // Exactly one entry: a second call for the same click would show here.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(shownAtStart);
    EXPECT_EQ(started.front(), HandEntrySetup::Setup{});
}

TEST_F(HandEntrySetupSheetTest, OpensAtTheSizeAskedForAndElseAtSix)
{
    HandEntrySetupSheet& two = open(2);
    EXPECT_EQ(two.sizeLabel()->text(), u"heads-up"_s);
    // With two players the small blind is also the button, so there is no BTN seat: the hero
    // starts on SB, and asking for the BTN chip gives null.
    EXPECT_EQ(two.heroLabel()->text(), u"SB"_s);
    ASSERT_TRUE(two.chip("SB") && two.chip("BB"));
    EXPECT_EQ(two.chip("SB")->accessibleName(), u"SB, you"_s);
    EXPECT_EQ(two.chip("BB")->accessibleName(), u"BB"_s);
    EXPECT_EQ(two.chip("BTN"), nullptr);
    // 0 and 1 lie below the range of two to nine and 12 above it. Each falls back to six and not
    // to the nearest end.
    for (int asked : {0, 1, 12}) {
        // The old sheet goes before open replaces the theme and the window it was built on.
        delete sheet.data();
        EXPECT_EQ(open(asked).sizeLabel()->text(), u"6-max"_s) << asked;
        EXPECT_EQ(sheet->chip("BTN")->accessibleName(), u"BTN, you"_s);
    }
}

TEST_F(HandEntrySetupSheetTest, TheStepperStopsAtTwoAndNineAndMovesALostHeroToTheButton)
{
    HandEntrySetupSheet& nine = open(9);
    enter(nine.chip("UTG2")->field(), u"30"_s);
    // A point in the chip's corner, clear of the stack field inside it, so the click picks the
    // seat.
    QTest::mouseClick(nine.chip("UTG2"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(nine.heroLabel()->text(), u"UTG2"_s);
    // Typed but not committed: the plus commits it and goes no further.
    QLineEdit* stack = lineOf(nine.stackField());
    stack->setFocus();
    stack->selectAll();
    QTest::keyClicks(stack, u"40"_s);
    QTest::mouseClick(nine.moreButton(), Qt::LeftButton);
    EXPECT_EQ(nine.sizeLabel()->text(), u"9-max"_s);
    EXPECT_EQ(nine.editor().setup().stackBB, 40);
    // A table of eight has no UTG2, so the hero who sat there moves to the button.
    QTest::mouseClick(nine.fewerButton(), Qt::LeftButton);
    EXPECT_EQ(nine.sizeLabel()->text(), u"8-max"_s);
    EXPECT_EQ(nine.heroLabel()->text(), u"BTN"_s);
    // The felt keeps its chips and hides those beyond the table size: with eight players index 7
    // is the last in use and index 8 is hidden.
    EXPECT_EQ(nine.felt()->chips()[7]->isHidden(), false);
    EXPECT_EQ(nine.felt()->chips()[8]->isHidden(), true);

    delete sheet.data();
    HandEntrySetupSheet& two = open(2);
    QTest::mouseClick(two.fewerButton(), Qt::LeftButton);
    EXPECT_EQ(two.sizeLabel()->text(), u"heads-up"_s);
    // Four steps from two reach six. SB is still at the table, so the hero stays there even though
    // a BTN seat has appeared.
    for (int step = 0; step < 4; ++step)
        QTest::mouseClick(two.moreButton(), Qt::LeftButton);
    EXPECT_EQ(two.sizeLabel()->text(), u"6-max"_s);
    EXPECT_EQ(two.heroLabel()->text(), u"SB"_s);
}

TEST_F(HandEntrySetupSheetTest, TheStackFieldPutsARefusedTextBackAndAStackForEveryoneReachesEverySeat)
{
    HandEntrySetupSheet& opened = open();
    QLineEdit* stack = lineOf(opened.stackField());
    // The field starts at 100, so a refused text must bring 100 back: letters, zero, a negative
    // number, a decimal comma or too large a number. The last entry, 100.0, is the same value in
    // another spelling and is shown as 100.
    for (const QString& typed : {u"abc"_s, u"0"_s, u"-3"_s, u"1,5"_s, u"1e300"_s, u"2000000"_s, u"100.0"_s}) {
        enter(stack, typed);
        EXPECT_EQ(stack->text(), u"100"_s) << typed.toStdString();
        EXPECT_EQ(opened.editor().setup().stackBB, 100) << typed.toStdString();
    }
    // Spaces around a number do not make it a refused text.
    enter(stack, u" 40 "_s);
    EXPECT_EQ(stack->text(), u"40"_s);
    for (HandSetupSeatChip* chip : opened.felt()->chips()) {
        // Chips for larger tables exist but are hidden, and are left out here.
        if (!chip->isHidden()) {
            EXPECT_EQ(chip->field()->text(), u"40"_s) << chip->position();
        }
    }
    EXPECT_TRUE(started.empty()) << "Return never starts the hand";

    // The locale stays in force to the end of the test. Parsing that followed it would take 1,5 as
    // a number and stop at the point in 1.5, while the field must go on refusing the first and
    // reading the second.
    const test::CommaLocale comma;
    // The checks above have already run, so a skip leaves out only the part that needs such a
    // locale.
    if (!comma.inForce())
        GTEST_SKIP() << "no locale with a decimal comma could be set (localedef missing)";
    enter(stack, u"1,5"_s);
    EXPECT_EQ(stack->text(), u"40"_s);
    enter(stack, u"1.5"_s);
    EXPECT_EQ(stack->text(), u"1.5"_s);
    EXPECT_EQ(opened.editor().setup().stackBB, 1.5);
}

TEST_F(HandEntrySetupSheetTest, ASeatStackOfItsOwnIsBoxedInTheAccentUntilTheCommonStackChanges)
{
    HandEntrySetupSheet& opened = open();
    enter(opened.chip("CO")->field(), u"250"_s);
    EXPECT_EQ(opened.chip("CO")->field()->text(), u"250"_s);
    EXPECT_TRUE(opened.chip("CO")->hasException());
    // 100 is the common stack, so a seat set to it is no longer an exception.
    enter(opened.chip("CO")->field(), u"100"_s);
    EXPECT_FALSE(opened.chip("CO")->hasException());

    enter(opened.chip("CO")->field(), u"250"_s);
    // A new common stack drops the seat's own 250, so the setup handed on has no overrides.
    enter(lineOf(opened.stackField()), u"80"_s);
    EXPECT_FALSE(opened.chip("CO")->hasException());
    QTest::mouseClick(opened.startButton(), Qt::LeftButton);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started.front().stackBB, 80);
    EXPECT_TRUE(started.front().overrides.empty());
}

TEST_F(HandEntrySetupSheetTest, TinySeatStacksAndAntesShowShortenedAndStayAsTyped)
{
    HandEntrySetupSheet& opened = open();
    QLineEdit* bigBlind = opened.chip("BB")->field();
    enter(bigBlind, u"0.004"_s);
    // Rounded to two decimals 0.004 would read as zero, so the field shows that it is less than
    // 0.01.
    EXPECT_EQ(bigBlind->text(), u"<0.01"_s);
    // Return on the shortened text, left unedited, must not turn that text into a value: the
    // stored 0.004 stays.
    QTest::keyClick(bigBlind, Qt::Key_Return);
    EXPECT_EQ(opened.editor().setup().overrides.at("BB"), 0.004);

    QLineEdit* ante = lineOf(opened.anteField());
    // The cases run in order on one field: 0.125 is shown as 0.13 but stored in full, -1 is
    // refused and leaves both as they were, and 0 is accepted, unlike in the stack field.
    const struct {
        QString typed;
        QString shown;
        double ante;
    } cases[] = {{u"0.125"_s, u"0.13"_s, 0.125}, {u"-1"_s, u"0.13"_s, 0.125}, {u"0"_s, u"0"_s, 0}};
    for (const auto& c : cases) {
        enter(ante, c.typed);
        EXPECT_EQ(ante->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(opened.editor().setup().anteBB, c.ante) << c.typed.toStdString();
    }
}

TEST_F(HandEntrySetupSheetTest, FocusLeavingAFieldCommitsAndAChipClickCommitsThenSeatsHero)
{
    HandEntrySetupSheet& opened = open();
    QLineEdit* stack = lineOf(opened.stackField());
    stack->setFocus();
    stack->selectAll();
    QTest::keyClicks(stack, u"abc"_s);
    // Leaving by Tab commits just as Return does, so abc is refused and the default comes back.
    QTest::keyClick(stack, Qt::Key_Tab);
    EXPECT_EQ(stack->text(), u"100"_s);

    HandSetupSeatChip* co = opened.chip("CO");
    co->field()->setFocus();
    co->field()->selectAll();
    QTest::keyClicks(co->field(), u"250"_s);
    // No key has committed the 250. The chip click has to do it as well as seat the hero, or the
    // override checked below would be missing.
    QTest::mouseClick(co, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened.editor().setup().heroPosition, "CO");
    EXPECT_EQ(opened.editor().setup().overrides.at("CO"), 250);
    EXPECT_EQ(opened.heroLabel()->text(), u"CO"_s);
    EXPECT_EQ(opened.chip("CO")->accessibleName(), u"CO, you"_s);

    // A click in a seat's field only focuses it.
    QTest::mouseClick(opened.chip("SB")->field(), Qt::LeftButton);
    EXPECT_EQ(opened.editor().setup().heroPosition, "CO");
    EXPECT_TRUE(opened.chip("SB")->field()->hasFocus());
}

TEST_F(HandEntrySetupSheetTest, TheSwitchChoosesWhoPostsTheAnte)
{
    HandEntrySetupSheet& opened = open();
    EXPECT_TRUE(opened.bigBlindSegment()->isChecked());
    EXPECT_EQ(opened.bigBlindSegment()->parentWidget()->accessibleName(), u"Ante paid by"_s);
    // A panel of two radio buttons to assistive technology, the setup's choice checked.
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(opened.bigBlindSegment()->parentWidget());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->role(), QAccessible::Pane);
    QAccessibleInterface* bigBlind = QAccessible::queryAccessibleInterface(opened.bigBlindSegment());
    ASSERT_TRUE(bigBlind);
    EXPECT_EQ(bigBlind->role(), QAccessible::RadioButton);
    EXPECT_TRUE(bigBlind->state().checked);
    // Choosing one segment must release the other, and the editor's setup changes with it.
    QTest::mouseClick(opened.perPlayerSegment(), Qt::LeftButton);
    EXPECT_EQ(opened.editor().setup().anteFormat, HHAnteFormat::perPlayer);
    EXPECT_TRUE(opened.perPlayerSegment()->isChecked());
    EXPECT_FALSE(opened.bigBlindSegment()->isChecked());
    QTest::mouseClick(opened.bigBlindSegment(), Qt::LeftButton);
    EXPECT_EQ(opened.editor().setup().anteFormat, HHAnteFormat::bigBlind);
}

TEST_F(HandEntrySetupSheetTest, CancelAndEscapeCloseWithoutStarting)
{
    HandEntrySetupSheet& first = open();
    QTest::mouseClick(first.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(first.isVisible());
    HandEntrySetupSheet& second = open();
    QLineEdit* stack = lineOf(second.stackField());
    stack->setFocus();
    // Return commits the field and leaves the sheet open, while Escape in the same field closes
    // it.
    QTest::keyClick(stack, Qt::Key_Return);
    EXPECT_TRUE(second.isVisible());
    QTest::keyClick(stack, Qt::Key_Escape);
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(started.empty());
}

TEST_F(HandEntrySetupSheetTest, SeatsSitRoundTheFeltWithHeroAtTheBottom)
{
    HandEntrySetupSheet& opened = open();
    const QSizeF felt = opened.felt()->size();
    // Places are shares of the felt's size, on an ellipse about its centre with radii 0.42 and
    // 0.4. SB, 60 degrees on from the bottom, lies at 0.5 - 0.42 * 0.866 = 0.136 across and 0.5 +
    // 0.4 * 0.5 = 0.7 down.
    const struct {
        const char* position;
        double x;
        double y;
    } places[] = {{"BTN", 0.5, 0.9}, {"SB", 0.136, 0.7}, {"UTG", 0.5, 0.1}, {"CO", 0.864, 0.7}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.position);
        const HandSetupSeatChip* chip = opened.chip(place.position);
        // The chip's geometry is in its parent's coordinates, so the felt's origin in those same
        // coordinates is taken off to get a point on the felt.
        const QPointF centre =
            QRectF(chip->geometry()).center() - QPointF(opened.felt()->mapTo(chip->parentWidget(), QPoint()));
        // Chips sit on whole pixels, so the centre may miss the exact share by a fraction; one
        // pixel is allowed.
        EXPECT_NEAR(centre.x(), place.x * felt.width(), 1.0);
        EXPECT_NEAR(centre.y(), place.y * felt.height(), 1.0);
    }
}

TEST_F(HandEntrySetupSheetTest, ShowsItsTextsAndTooltips)
{
    HandEntrySetupSheet& opened = open();
    // A set, so the order and repetition of labels do not matter and only a missing text fails.
    QSet<QString> texts;
    for (const QLabel* label : opened.findChildren<QLabel*>())
        texts.insert(label->text());
    for (const QString& text :
         {u"New hand"_s, u"manual entry · Hold'em No Limit"_s, u"0.5 / 1 bb"_s, u"ante"_s, u"bb"_s,
          u"for everyone — edit any seat below"_s, u"— click a seat"_s, u"click a seat to sit there"_s,
          u"— that's you —"_s, u"Villains are the other seats; range slots attach from the cast strip as usual."_s,
          u"Players"_s, u"Blinds"_s, u"Stacks"_s, u"You"_s})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();
    EXPECT_EQ(opened.bigBlindSegment()->text(), u"BB"_s);
    EXPECT_EQ(opened.perPlayerSegment()->text(), u"per player"_s);
    EXPECT_TRUE(opened.bigBlindSegment()->toolTip().contains(u"The big blind posts one ante, before the blinds"_s));
    EXPECT_TRUE(opened.perPlayerSegment()->toolTip().contains(u"Every seat posts its own ante."_s));
    // The signs are the Unicode minus and the full-width plus, so comparing with a plain - or +
    // would fail.
    EXPECT_EQ(opened.fewerButton()->text(), u"\u2212"_s);
    EXPECT_EQ(opened.moreButton()->text(), u"\uFF0B"_s);
    EXPECT_EQ(opened.fewerButton()->accessibleName(), u"Fewer players"_s);
    EXPECT_EQ(opened.moreButton()->accessibleName(), u"More players"_s);
    EXPECT_EQ(opened.anteField()->spec().label, u"Ante, in big blinds"_s);
    EXPECT_EQ(opened.stackField()->spec().label, u"Stacks, in big blinds"_s);
    EXPECT_EQ(opened.chip("HJ")->field()->accessibleName(), u"HJ stack, in big blinds"_s);
}

TEST_F(HandEntrySetupSheetTest, SizesFollowTheWorkspaceScale)
{
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        delete sheet.data();
        HandEntrySetupSheet& opened = open(6, scale);
        // Each length is rounded by itself after scaling: at 1.5 the sheet's 560 becomes 840 and a
        // button height of 22 becomes 33.
        const auto scaled = [scale](double points) { return int(std::round(points * scale)); };
        EXPECT_EQ(opened.width(), scaled(560));
        EXPECT_EQ(opened.felt()->height(), scaled(232));
        EXPECT_EQ(opened.felt()->width(), scaled(528));
        for (HandSetupSeatChip* chip : opened.felt()->chips())
            if (!chip->isHidden()) {
                EXPECT_EQ(chip->width(), scaled(88));
                // The box width can be a fraction of a pixel, so it is rounded before the
                // comparison.
                EXPECT_EQ(std::round(chip->fieldBox().width()), scaled(46));
            }
        EXPECT_EQ(opened.fewerButton()->size(), QSize(scaled(24), scaled(22)));
        EXPECT_EQ(opened.moreButton()->size(), QSize(scaled(24), scaled(22)));
        EXPECT_EQ(opened.sizeLabel()->width(), scaled(66));
        EXPECT_EQ(opened.anteField()->width(), scaled(54));
        EXPECT_EQ(opened.stackField()->width(), scaled(68));
        // Everything lies inside the sheet.
        for (const QWidget* part : {static_cast<QWidget*>(opened.felt()), static_cast<QWidget*>(opened.startButton())})
            EXPECT_TRUE(opened.rect().contains(QRect(part->mapTo(&opened, QPoint()), part->size())))
                << part->metaObject()->className();
    }
}

TEST_F(HandEntrySetupSheetTest, TabWalksTheControlsInVisualOrder)
{
    HandEntrySetupSheet& opened = open();
    opened.fewerButton()->setFocus(Qt::TabFocusReason);
    // Each stop shows a ring over it: the field's, the control's own or one just inside it.
    const auto ringed = [&opened](const QWidget* focused) {
        // Ring and control may have different parents, so both rectangles are mapped to the sheet
        // before they are compared. An overlap is enough.
        const QRect at(focused->mapTo(&opened, QPoint()), focused->size());
        for (const FocusRingOverlay* ring : opened.findChildren<FocusRingOverlay*>())
            if (ring->isVisible() && QRect(ring->mapTo(&opened, QPoint()), ring->size()).intersects(at))
                return true;
        return false;
    };
    std::vector<QWidget*> walked{QApplication::focusWidget()};
    // Nineteen stops are expected, eighteen steps from the first. The limit of 30 ends the walk if
    // Tab never reaches the start button.
    for (int step = 0; step < 30 && walked.back() != opened.startButton(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
        EXPECT_TRUE(ringed(walked.back()))
            << walked.back()->metaObject()->className() << " " << walked.back()->accessibleName().toStdString();
    }
    std::vector<QWidget*> expected{opened.fewerButton(), opened.moreButton(), lineOf(opened.anteField()),
                                   opened.bigBlindSegment(), lineOf(opened.stackField())};
    // Seats follow in order from the button, each chip directly before its own field.
    for (const char* position : {"BTN", "SB", "BB", "UTG", "HJ", "CO"}) {
        expected.push_back(opened.chip(position));
        expected.push_back(opened.chip(position)->field());
    }
    expected.push_back(opened.cancelButton());
    expected.push_back(opened.startButton());
    // The unchecked segment is taken out, so the walk passes whether or not Tab stops on it.
    std::erase(walked, static_cast<QWidget*>(opened.perPlayerSegment()));
    EXPECT_EQ(walked, expected);
    EXPECT_TRUE(started.empty());
}

TEST_F(HandEntrySetupSheetTest, RendersSixMaxNineMaxAndHeadsUpWithAnExceptionInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    // Two themes, two scales and three table sizes make twelve pictures.
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}})
        for (double scale : {1.0, 1.5})
            for (int handed : {6, 9, 2}) {
                delete sheet.data();
                HandEntrySetupSheet& opened = open(handed, scale, mode);
                // Gives the heads-up picture a seat with a stack of its own. Focus then moves to
                // the common stack field, so the seat's field is drawn without it.
                if (handed == 2) {
                    enter(opened.chip("BB")->field(), u"250"_s);
                    lineOf(opened.stackField())->setFocus();
                }
                // Puts the hero on UTG1, so the nine-handed picture shows one who is not on the
                // button.
                if (handed == 9)
                    QTest::mouseClick(opened.chip("UTG1"), Qt::LeftButton, {}, QPoint(4, 4));
                // Delivers posted events, such as pending layout requests, before the sheet is
                // grabbed.
                QCoreApplication::sendPostedEvents();
                // The scale is written as a short number, so the names end in @1.png or @1.5.png.
                const QString file = folder.filePath(
                    u"hand-setup-%1-%2@%3.png"_s.arg(QString::fromStdString(HandSetupEditor::sizeText(handed)))
                        .arg(QString::fromLatin1(name))
                        .arg(scale));
                EXPECT_TRUE(opened.grab().toImage().save(file)) << file.toStdString();
            }
}

} // namespace
