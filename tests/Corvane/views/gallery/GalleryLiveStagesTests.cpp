/*
 * Drives the gallery's interactive stages with mouse and key events and checks that each
 * component's spec follows. A test names an entry and a state, the fixture builds that stage in a
 * window of its own, and the test works on the component it finds inside. Settings and theme last
 * for a whole test, but the window is replaced whenever another stage is requested, so pointers
 * into an earlier stage must not be used after that. Changes that close, delete or resize widgets
 * need a pass through the event loop before they can be checked. The last test writes images of
 * the coach marks and only expects that saving them succeeds.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/CoachMark.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/poker/AnalysisRow.h"
#include "Corvane/components/poker/PlayingCard.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/views/gallery/GalleryLiveStages.h"
#include "Corvane/views/gallery/GalleryStages.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace gallerylivestagestests {

// Holds at most one stage window at a time. The members are declared in the order they depend on
// each other: the preferences file is opened first, the settings are built from it, and the window
// comes last, so it would also be destroyed first, while theme and settings still exist.
class GalleryLiveStagesTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The widgets go before the base class tears down, and so before the theme and settings
        // they were built with.
        window.reset();
        GuiTest::TearDown();
    }

    // A live stage of an entry's state in a window of its own, shown.
    QWidget* show(const QString& entry, const QString& state)
    {
        // The new window is built first, then the assignment deletes the old one with everything
        // in it. Whatever a test kept from the previous stage dangles from here on.
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        // The window's first focus goes here, not to the stage.
        column->addWidget(new QLineEdit(window.get()));
        QWidget* stage = galleryStage(entry, state, theme, settings, window.get());
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and null is returned. Callers have to assert on the result themselves.
        EXPECT_TRUE(stage);
        if (!stage)
            return nullptr;
        // The alignment keeps the layout from stretching the stage over the 420-wide window, which
        // the width checks in the tests count on.
        column->addWidget(stage, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
        window->resize(420, 520);
        window->show();
        // Qt gives keyboard focus only within the active window, so the focus checks need this.
        QApplication::setActiveWindow(window.get());
        settle();
        return stage;
    }

    // Lays out what changed and deletes what went.
    static void settle()
    {
        // processEvents alone does not deliver deferred deletes when no event loop is running,
        // hence the explicit send. Deleting or laying out a widget can post further events, which
        // the next round picks up.
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Returns the first match among the stage's descendants. The stage itself is not searched, so
    // a stage that is the component would give null, as does a stage that could not be built.
    template<typename Child>
    Child* only(const QString& entry, const QString& state)
    {
        QWidget* stage = show(entry, state);
        return stage ? stage->findChild<Child*>() : nullptr;
    }

    // A click where a user's would land: on the topmost widget under the point.
    static void clickAt(QWidget* widget, const QPointF& point)
    {
        QWidget* window = widget->window();
        // The point goes from the widget's coordinates to the window's, where childAt picks the
        // receiver, and then to the receiver's own. If something else covers the widget, that gets
        // the click instead.
        const QPoint inWindow = widget->mapTo(window, point.toPoint());
        QWidget* hit = window->childAt(inWindow);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // check.
        ASSERT_TRUE(hit);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, inWindow));
    }

    // Looks through the boxes that are children of the window and skips hidden ones, so a box that
    // was closed but not yet deleted does not count as open. Null means none is showing.
    QMessageBox* openBox() const
    {
        for (QMessageBox* box : window->findChildren<QMessageBox*>())
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Compares the title with the button's text and, for a PushButton, also with the title in its
    // spec. Returns null if neither matches on any button.
    static QAbstractButton* buttonTitled(QWidget& parent, const QString& title)
    {
        for (QAbstractButton* button : parent.findChildren<QAbstractButton*>())
            if (button->text() == title ||
                (qobject_cast<PushButton*>(button) && static_cast<PushButton*>(button)->spec().title == title))
                return button;
        return nullptr;
    }

    preferencestest::PreferencesFile preferences;
    std::unique_ptr<Preferences> defaults = preferences.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> window;
};

TEST_F(GalleryLiveStagesTest, SeveralStreetsKeepTheLastOneOn)
{
    // A street that is on is switched off and one that is off is switched on, except that the last
    // one stays: clicking 3 in {3} leaves {3}, while clicking 0 in {3} gives {0, 3}.
    struct Case {
        std::set<int> before;
        int street;
        std::set<int> after;
    };
    for (const Case& c : {Case{{1, 2, 3}, 2, {1, 3}}, Case{{1, 3}, 1, {3}}, Case{{3}, 3, {3}}, Case{{3}, 0, {0, 3}}}) {
        SCOPED_TRACE(c.street);
        EXPECT_EQ(GallerySegmentedControl::toggled(c.before, c.street), c.after);
    }
    // The same clicks on the control itself, one after the other.
    auto* control = only<SegmentedControl>(u"SegmentedControl"_s, u"several at once"_s);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->spec().chosen, (std::vector<int>{1, 2, 3}));
    struct Click {
        int segment;
        std::vector<int> chosen;
    };
    // Each click starts from what the one before left: {1, 2, 3} loses 2, then 1, keeps 3 as the
    // last one, and finally gains 0. Reordering the rows would change the expected results.
    for (const Click& click : {Click{2, {1, 3}}, Click{1, {3}}, Click{3, {3}}, Click{0, {0, 3}}}) {
        SCOPED_TRACE(click.segment);
        // The segment rectangles are in the control's coordinates, which is what clickAt maps
        // from.
        clickAt(control, control->segmentRects()[std::size_t(click.segment)].center());
        EXPECT_EQ(control->spec().chosen, click.chosen);
    }
}

TEST_F(GalleryLiveStagesTest, OneChoiceFollowsClicksAndTheDisabledOneStaysOnHand)
{
    auto* one = only<SegmentedControl>(u"SegmentedControl"_s, u"one choice"_s);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->spec().titles, (QStringList{u"Range"_s, u"Strength"_s}));
    EXPECT_EQ(one->spec().room, 3);
    clickAt(one, one->segmentRects()[1].center());
    // The new choice replaces the old one, so the vector holds a single index.
    EXPECT_EQ(one->spec().chosen, std::vector<int>{1});

    // This replaces the window, so the control checked above is gone from here on.
    auto* fixed = only<SegmentedControl>(u"SegmentedControl"_s, u"disabled"_s);
    ASSERT_TRUE(fixed);
    // Clicking the other segment twice must leave the first one chosen both times.
    for (int i = 0; i < 2; ++i)
        clickAt(fixed, fixed->segmentRects()[1].center());
    EXPECT_EQ(fixed->spec().chosen, std::vector<int>{0});
    EXPECT_EQ(fixed->spec().titles[0], u"Hand"_s);
}

TEST_F(GalleryLiveStagesTest, APopUpShowsWhatWasChosenAndCommandsChangeNothing)
{
    auto* choice = only<PopUpButton>(u"PopUpButton"_s, u"a choice"_s);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->spec().title, u"Own Section"_s);
    choice->showMenu();
    ASSERT_EQ(choice->menu()->actions().size(), 3);
    // Triggering an action from code does not close the menu as a user's click would, so the menu
    // is closed by hand afterwards.
    choice->menu()->actions()[2]->trigger();
    choice->menu()->close();
    EXPECT_EQ(choice->spec().title, u"Hidden"_s);

    auto* villain = only<PopUpButton>(u"PopUpButton"_s, u"with a player's color"_s);
    ASSERT_TRUE(villain);
    EXPECT_EQ(villain->spec().title, u"Villain 1 · BB"_s);
    EXPECT_EQ(villain->spec().dots.size(), 3u);
    EXPECT_TRUE(villain->spec().dots[2]);

    auto* commands = only<PopUpButton>(u"PopUpButton"_s, u"a menu of commands"_s);
    ASSERT_TRUE(commands);
    // A copy, so that the comparison at the end is with the spec as it was before the command ran.
    const PopUpButton::Spec before = commands->spec();
    commands->showMenu();
    QStringList titles;
    // Separators are written as a dash, so the list checks where they stand as well as the
    // commands' texts and order.
    for (QAction* action : commands->menu()->actions())
        titles << (action->isSeparator() ? u"—"_s : action->text());
    EXPECT_EQ(titles, (QStringList{u"Open…"_s, u"Save Range…"_s, u"—"_s, u"Copy Range as Text"_s}));
    commands->menu()->actions()[0]->trigger();
    commands->menu()->close();
    EXPECT_EQ(commands->spec(), before);
}

TEST_F(GalleryLiveStagesTest, SlidersStartAtTheirValueAndOnlyTheDisabledOneRefusesADrag)
{
    struct Case {
        const char* state;
        double value;
        const char* text;
        bool moves;
    };
    for (const Case& c : {Case{"at its lowest", 0, "0%", true}, Case{"at its highest", 100, "100%", true},
                          Case{"value", 25, "25%", true}, Case{"disabled", 25, "25%", false}}) {
        SCOPED_TRACE(c.state);
        auto* slider = only<MacSlider>(u"Slider"_s, QString::fromLatin1(c.state));
        ASSERT_TRUE(slider);
        EXPECT_EQ(slider->spec().value, c.value);
        EXPECT_EQ(slider->spec().valueText, QString::fromLatin1(c.text));
        // The widest text stays 100% whatever the slider shows, even at 0%.
        EXPECT_EQ(slider->spec().widestValue, u"100%"_s);
        // Dragged from the knob to the middle of the track.
        const QPoint knob = slider->knobRect().center().toPoint();
        const QRectF track = slider->trackRect();
        // The knob's own height is kept, so the drag is purely horizontal and ends over the centre
        // of the track.
        const QPoint middle(int(std::lround(track.center().x())), knob.y());
        QTest::mousePress(slider, Qt::LeftButton, {}, knob);
        QTest::mouseMove(slider, middle);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, middle);
        if (c.moves) {
            // On a scale from 0 to 100 the middle of the track is 50. The tolerance of 2 leaves
            // room for rounding to whole pixels.
            EXPECT_NEAR(slider->spec().value, 50, 2);
            // The expected text is made from the value the drag gave, cut to an integer: 50 has to
            // read “50%”.
            EXPECT_EQ(slider->spec().valueText, QString::number(int(slider->spec().value)) + u"%"_s);
        } else {
            EXPECT_EQ(slider->spec().value, c.value);
        }
    }
}

TEST_F(GalleryLiveStagesTest, TogglesStartAsTheirStateSaysAndFlip)
{
    struct Case {
        const char* state;
        bool on;
        bool enabled;
    };
    for (const Case& c :
         {Case{"checkbox off", false, true}, Case{"checkbox on", true, true}, Case{"switch off", false, true},
          Case{"switch on", true, true}, Case{"disabled", false, false}}) {
        SCOPED_TRACE(c.state);
        auto* toggle = only<MacToggle>(u"Toggle"_s, QString::fromLatin1(c.state));
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->isChecked(), c.on);
        clickAt(toggle, toggle->indicatorRect().center());
        // An enabled toggle ends up opposite to its start, so “checkbox on” turns off. The
        // disabled one starts off and stays off.
        EXPECT_EQ(toggle->isChecked(), c.enabled ? !c.on : c.on);
    }
}

TEST_F(GalleryLiveStagesTest, OnlyTheFocusedFieldTakesTheFocusAndTheErrorSaysSo)
{
    auto* focused = only<MacTextField>(u"TextField"_s, u"focused"_s);
    ASSERT_TRUE(focused);
    // The window has another line edit that comes before the stage, so focus here shows that the
    // stage asked for it. The empty field below must leave it alone.
    EXPECT_TRUE(focused->hasFieldFocus());
    EXPECT_EQ(focused->width(), 150);

    auto* empty = only<MacTextField>(u"TextField"_s, u"empty"_s);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->hasFieldFocus());
    EXPECT_EQ(empty->spec().prompt, u"Name"_s);

    auto* error = only<MacTextField>(u"TextField"_s, u"error"_s);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->spec().error, u"That name is taken."_s);
    EXPECT_TRUE(error->errorRect());

    auto* amount = only<MacTextField>(u"TextField"_s, u"amount"_s);
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->spec().kind, MacTextField::Kind::amount);
    // The static_cast on the next line relies on this check of the editor's type.
    ASSERT_TRUE(qobject_cast<QLineEdit*>(amount->editor()));
    EXPECT_EQ(static_cast<QLineEdit*>(amount->editor())->text(), u"12500"_s);
}

TEST_F(GalleryLiveStagesTest, BlocksStartFoldedOrOpenAndEachFoldsOnItsOwn)
{
    struct Case {
        const char* state;
        bool folded;
        QString title;
    };
    for (const Case& c : {Case{"folded", true, u"Filters"_s}, Case{"with a tool icon", true, u"Analysis"_s},
                          Case{"with a tag", false, u"Analysis"_s}, Case{"open", false, u"Range Adjustments"_s}}) {
        SCOPED_TRACE(c.state);
        auto* block = only<Block>(u"Block"_s, QString::fromLatin1(c.state));
        ASSERT_TRUE(block);
        EXPECT_EQ(block->width(), 340);
        EXPECT_EQ(block->spec().title, c.title);
        EXPECT_EQ(block->spec().isFolded, c.folded);
        // The content must be missing exactly when the block is folded, so both sides are compared
        // as booleans.
        EXPECT_EQ(block->content() == nullptr, c.folded);
        // Two clicks bring the block back to how it started, so both folding and unfolding are
        // tried from each state.
        QTest::mouseClick(block->foldButton(), Qt::LeftButton);
        EXPECT_EQ(block->spec().isFolded, !c.folded);
        QTest::mouseClick(block->foldButton(), Qt::LeftButton);
        EXPECT_EQ(block->spec().isFolded, c.folded);
    }
    // Opened, the tool icon's block shows its tool beside the seat tag.
    auto* tooled = only<Block>(u"Block"_s, u"with a tool icon"_s);
    ASSERT_TRUE(tooled);
    // This stage starts folded, so it has to be opened before its tool is looked up.
    QTest::mouseClick(tooled->foldButton(), Qt::LeftButton);
    auto* tool = qobject_cast<BlockTool*>(tooled->tool());
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->help(), u"Analysis Display"_s);
    EXPECT_EQ(tooled->spec().tag, (Block::Tag{u"Hero"_s, CastChipPlayer::hero}));
}

TEST_F(GalleryLiveStagesTest, TheFiltersLinesShowTheHitAndThePillsInCatalogueOrder)
{
    auto* block = only<Block>(u"Block"_s, u"Filters' Hit line and pills"_s);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->spec().summary, u"2 active · 175.5 combos hit"_s);
    auto* hit = block->findChild<FiltersHitLine*>();
    ASSERT_TRUE(hit);
    // 175.5 of 405.5 combos is 0.4328, shown with one decimal as 43.3%.
    EXPECT_EQ(hit->line().percentText, u"43.3%"_s);
    EXPECT_EQ(hit->line().countText, u"175.5 / 405.5 combos"_s);
    QStringList pills;
    // findChildren follows the order of the child widgets, so the list collected here also checks
    // the pills' order.
    for (const FilterPillView* pill : block->findChildren<FilterPillView*>()) {
        pills << pill->pill().name;
        EXPECT_EQ(pill->opacity(), 1);
    }
    EXPECT_EQ(pills, (QStringList{u"One Pair"_s, u"High Cards"_s}));
    // Clear Filters has nothing to clear.
    QTest::mouseClick(&hit->clearButton(), Qt::LeftButton);
    EXPECT_EQ(block->findChildren<FilterPillView*>().size(), 2);
}

TEST_F(GalleryLiveStagesTest, TheNotesWellsFirstLineIsTheBlocksSummary)
{
    auto* block = only<Block>(u"Block"_s, u"Notes' well"_s);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->spec().summary, u""_s);
    auto* editor = block->findChild<BulletNotesEditor*>();
    ASSERT_TRUE(editor);
    editor->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(editor, u"- first"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, u"second"_s);
    // The summary takes the first line without its “- ” marker, and the second line does not
    // appear in it.
    EXPECT_EQ(block->spec().summary, u"first"_s);
    // Folded and opened again, the well still holds the text.
    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    EXPECT_EQ(block->drawnSummary(), u"first"_s);
    QTest::mouseClick(block->foldButton(), Qt::LeftButton);
    // A folded block has no content, so the editor is looked up again instead of using the pointer
    // from before folding.
    editor = block->findChild<BulletNotesEditor*>();
    ASSERT_TRUE(editor);
    // Only the start is compared, which leaves open how the editor begins the line after Return.
    EXPECT_TRUE(editor->toPlainText().startsWith(u"- first\n"_s));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(block->spec().summary, u""_s);
}

TEST_F(GalleryLiveStagesTest, AskShowsTheConfirmationAndAnyButtonClosesIt)
{
    struct Case {
        const char* state;
        QString question;
        QString message;
        QString destructive;
    };
    const Case cases[] = {
        {"with its count", u"Delete “Sunday” and its 3 spots?"_s,
         u"This folder contains 3 spots — the spots will be deleted as well."_s, u"Delete Folder & Spots"_s},
        {"names the thing", u"Delete “BTN Open”?"_s, u"This removes the spot everywhere and cannot be undone."_s,
         u"Delete"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        QWidget* stage = show(u"Confirmation"_s, QString::fromLatin1(c.state));
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->width(), 200);
        QStringList labels;
        for (const QLabel* label : stage->findChildren<QLabel*>())
            labels << label->text();
        EXPECT_TRUE(labels.contains(c.question));
        auto* note = stage->findChild<Note*>();
        ASSERT_TRUE(note);
        EXPECT_EQ(note->spec().text, c.message);
        QAbstractButton* ask = buttonTitled(*stage, u"Ask…"_s);
        ASSERT_TRUE(ask);
        EXPECT_FALSE(openBox());
        // The same Ask button has to work twice, so closing the box with the first answer must
        // leave the stage usable for the second.
        for (const QString& answer : {c.destructive, u"Cancel"_s}) {
            SCOPED_TRACE(answer.toStdString());
            // The box is found as soon as the click returns, so it has to open without blocking; a
            // nested event loop would hold the test here.
            QTest::mouseClick(ask, Qt::LeftButton);
            QMessageBox* box = openBox();
            ASSERT_TRUE(box);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->text(), c.question);
            EXPECT_EQ(box->informativeText(), c.message);
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().replace(u"&&"_s, u"&"_s);
            EXPECT_TRUE(buttons.contains(c.destructive));
            EXPECT_TRUE(buttons.contains(u"Cancel"_s));
            // Whatever does not start with “Cancel” must have the destructive role, so a further
            // button with another role would fail here.
            for (QAbstractButton* button : box->buttons())
                EXPECT_EQ(box->buttonRole(button), button->text().startsWith(u"Cancel"_s)
                                                       ? QMessageBox::RejectRole
                                                       : QMessageBox::DestructiveRole);
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons())
                if (button->text().replace(u"&&"_s, u"&"_s) == answer)
                    chosen = button;
            ASSERT_TRUE(chosen);
            QTest::mouseClick(chosen, Qt::LeftButton);
            settle();
            EXPECT_FALSE(openBox());
        }
    }
}

TEST_F(GalleryLiveStagesTest, TheDoItStepPointsAtTopPairAndAClickOnTheRowHidesIt)
{
    auto* stage = dynamic_cast<GalleryCoachMark*>(show(u"Coach mark"_s, u"do-it step"_s));
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->width(), 332);
    auto* row = qobject_cast<AnalysisRow*>(stage->target());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->spec().name, u"Top Pair"_s);
    EXPECT_EQ(row->width(), 240);
    // Taken before the mark is shown, as the base for both the growth and the return to the old
    // height.
    const int closedHeight = stage->height();
    // From here on this local name hides the fixture's method that opens a stage.
    QAbstractButton* show = buttonTitled(*stage, u"Show Coach Mark"_s);
    ASSERT_TRUE(show);
    QTest::mouseClick(show, Qt::LeftButton);
    settle();
    ASSERT_TRUE(stage->isShowing());
    CoachMark* mark = stage->mark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->spec().count, (CoachMark::Count{3, 5}));
    EXPECT_EQ(mark->spec().title, u"How his range hits"_s);
    EXPECT_EQ(mark->spec().advance.kind, CoachMark::Advance::Kind::instruction);
    EXPECT_EQ(mark->spec().advance.text, u"Click Top Pair to go on"_s);
    // With an instruction as its way on, the mark has no push button; clicking the row is what
    // advances it.
    EXPECT_FALSE(mark->findChild<PushButton*>());
    EXPECT_EQ(mark->spec().target, QRectF(row->geometry()));
    // The area grows to hold the mark under the row.
    EXPECT_EQ(stage->height() - closedHeight, int(GalleryCoachMark::shownRoom - GalleryCoachMark::padding));
    // The mark lets the click through to the row it points at.
    const QPoint centre = row->mapTo(window.get(), row->rect().center());
    QWidget* hit = window->childAt(centre);
    // The topmost widget may be the row or something inside it; the mark itself would fail the
    // check, and the class name printed then tells what was in the way.
    EXPECT_TRUE(hit == row || row->isAncestorOf(hit)) << (hit ? hit->metaObject()->className() : "nothing");
    clickAt(row, row->rect().center());
    // The stage counts as closed right after the click, but the mark is deleted and the height
    // restored only once events have run, hence the settle that follows.
    EXPECT_FALSE(stage->isShowing());
    settle();
    EXPECT_FALSE(stage->mark());
    EXPECT_EQ(stage->height(), closedHeight);
}

TEST_F(GalleryLiveStagesTest, WithNextTheButtonOrSkipTourHidesTheMark)
{
    // Either button ends the mark, so each gets a stage of its own.
    for (const QString& close : {u"Next"_s, u"Skip Tour"_s}) {
        SCOPED_TRACE(close.toStdString());
        auto* stage = dynamic_cast<GalleryCoachMark*>(show(u"Coach mark"_s, u"with Next"_s));
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->target()->findChildren<PlayingCard*>().size(), 3);
        QTest::mouseClick(buttonTitled(*stage, u"Show Coach Mark"_s), Qt::LeftButton);
        CoachMark* mark = stage->mark();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->spec().count, (CoachMark::Count{2, 5}));
        EXPECT_EQ(mark->spec().title, u"The board"_s);
        EXPECT_EQ(mark->spec().advance.kind, CoachMark::Advance::Kind::button);
        EXPECT_EQ(mark->spec().dismissLabel, u"Skip Tour"_s);
        QAbstractButton* button = buttonTitled(*mark, close);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(stage->isShowing());
        settle();
        EXPECT_FALSE(stage->mark());
    }
}

TEST_F(GalleryLiveStagesTest, RendersTheCoachMarksShownLightAndDark)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself along with any missing parents; an existing folder is fine too.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // The mode is set before the stage is built, so the stage is made in the appearance it is
        // drawn in.
        theme.setMode(mode);
        for (const QString& state : {u"do-it step"_s, u"with Next"_s}) {
            auto* stage = dynamic_cast<GalleryCoachMark*>(show(u"Coach mark"_s, state));
            ASSERT_TRUE(stage);
            QPalette card = window->palette();
            // The window fills its background with this palette role, so the mark is drawn on the
            // surface color of the current mode.
            card.setColor(QPalette::Window, Palette::surface.resolve(theme.appearance()));
            window->setPalette(card);
            window->setAutoFillBackground(true);
            stage->setShowing(true);
            // The stage grows to hold the mark, and that has to happen before the window's size is
            // taken for the image.
            settle();
            QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            window->render(&image);
            // replace edits the string in place, so it works on a copy of the state: “do-it step”
            // in light mode becomes gallery-coach-mark-do-it-step-light.png.
            QString file = state;
            EXPECT_TRUE(image.save(folder.filePath(
                u"gallery-coach-mark-%1-%2.png"_s.arg(file.replace(u' ', u'-'), QString::fromLatin1(name)))));
        }
    }
}

} // namespace gallerylivestagestests
