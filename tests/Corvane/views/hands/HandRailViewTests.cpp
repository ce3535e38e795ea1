/*
 * Drives a HandRailView through its buttons, arrow keys, speed pills and scrubber, on a clock that
 * the test advances by hand. The fixture's index is bound to the view, and each move the view
 * reports is added to moves as a pair of old and new step, so a test can check both where the rail
 * stands and how it got there. A test that uses the view or its clock calls rail() first. A second
 * call replaces both, while the recorded moves and the time carry on from where they were.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/MacSlider.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/views/hands/HandRailView.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/views/hands/ManualRailClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using Glyph = RailStepButton::Glyph;

namespace handrailviewtest {

using RailMove = std::pair<std::int64_t, std::int64_t>;

// Names the pair's type for EXPECT_EQ: a bare braced list such as {9, 0} would be split at its
// comma by the macro.
RailMove railMove(std::int64_t from, std::int64_t to)
{
    return {from, to};
}

// Puts four steps on each street and gives the first of each four the street's mark. With a count
// of 10, steps 0 to 3 are on street 0, 4 to 7 on street 1, 8 and 9 on street 2, and the marks P, F
// and T fall on steps 0, 4 and 8. There are four letters, so count should stay at 16 or below.
std::vector<HandRail::Step> railStepsOf(int count)
{
    std::vector<HandRail::Step> steps;
    for (int i = 0; i < count; ++i) {
        HandRail::Step step;
        step.streetIndex = std::size_t(i / 4);
        step.street = HHStreet(i / 4);
        if (i % 4 == 0)
            step.mark = std::string(1, "PFTR"[i / 4]);
        step.caption = "step " + std::to_string(i);
        steps.push_back(step);
    }
    return steps;
}

class HandRailViewTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The view is bound to index and its clock refers to now. Both are declared after host and
        // would be destroyed before it, so the widgets go first, while those references still
        // hold.
        host.reset();
        test::settle();
        GuiTest::TearDown();
    }

    // Replacing host deletes the earlier view along with it, so a view or clock pointer kept from
    // a previous call no longer holds.
    HandRailView* rail(int count, std::int64_t at = 0)
    {
        host = std::make_unique<QWidget>();
        new WorkspaceContext(host.get());
        // Set before the view is built, so that the view starts on this step.
        index = at;
        auto clock = std::make_unique<test::ManualRailClock>(now);
        // Ownership moves to the view below, so the plain pointer is taken now. The local hides
        // the member of the same name, hence this->.
        this->clock = clock.get();
        view = new HandRailView(
            railStepsOf(count), Binding<std::int64_t>::of(index),
            [this](std::int64_t from, std::int64_t to) { moves.emplace_back(from, to); }, false, theme,
            std::move(clock), host.get());
        view->setGeometry(0, 0, 400, view->sizeHint().height());
        host->resize(400, view->height());
        test::activate(*host);
        test::settle();
        return view;
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Sends a lone key press straight to the view, which allows the auto-repeat flag to be set and
    // needs no focus.
    void key(int key, bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(view, &press);
    }

    Theme theme{ThemeMode::light};
    std::unique_ptr<QWidget> host;
    // Shared by successive clocks, so a second rail() in a test goes on from the time already
    // reached.
    std::int64_t now = 0;
    std::int64_t index = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    test::ManualRailClock* clock = nullptr;
    HandRailView* view = nullptr;
};

TEST_F(HandRailViewTest, WithoutStepsNothingMovesAndPlayEndsAfterOneDelay)
{
    rail(0);
    const MacSlider::Spec scrubber = view->scrubber()->spec();
    EXPECT_FALSE(scrubber.isEnabled);
    EXPECT_EQ(scrubber.value, 0);
    // With no steps the range is still one wide, not empty.
    EXPECT_EQ(scrubber.bounds, (MacSlider::Bounds{0, 1}));
    EXPECT_EQ(scrubber.name, u"Replay"_s);
    EXPECT_EQ(view->positionText()->text(), u""_s);
    for (const int button : {0, 1, 3, 4})
        click(view->button(button));
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    EXPECT_TRUE(moves.empty());
    click(view->button(2));
    EXPECT_EQ(view->button(2)->glyph(), Glyph::pause);
    EXPECT_EQ(view->button(2)->accessibleName(), u"Pause"_s);
    // The wait at normal speed is 1200 ms. It is still pending at 1199, and the next millisecond
    // fires it, finds no step to go to and ends play.
    clock->advance(1199);
    EXPECT_TRUE(view->isPlaying());
    clock->advance(1);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->button(2)->glyph(), Glyph::play);
    EXPECT_TRUE(moves.empty());

    // A single step acts like none: there is nothing to scrub, and play ends after one delay
    // without a move.
    rail(1);
    EXPECT_FALSE(view->scrubber()->spec().isEnabled);
    click(view->button(2));
    clock->advance(1200);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(moves.empty());
}

TEST_F(HandRailViewTest, StepsStopAtTheEndsAndPlayFromTheLastStepStartsOver)
{
    rail(10, 9);
    EXPECT_TRUE(view->scrubber()->spec().isEnabled);
    EXPECT_EQ(view->positionText()->text().toStdString(), HandRail::stepLabel(railStepsOf(10), 9));
    key(Qt::Key_Right);
    click(view->button(3));
    EXPECT_TRUE(moves.empty());
    // Play from the last step goes back to step 0 at once, before any wait; the first delay then
    // leads to step 1.
    click(view->button(2));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], railMove(9, 0));
    clock->advance(1199);
    EXPECT_EQ(moves.size(), 1u);
    clock->advance(1);
    EXPECT_EQ(moves.back(), railMove(0, 1));
    // Eight more delays lead from step 1 to step 9. With the jump back and the move to step 1,
    // that makes ten moves.
    clock->advance(8 * 1200);
    EXPECT_EQ(moves.back(), railMove(8, 9));
    EXPECT_EQ(moves.size(), 10u);
    EXPECT_TRUE(view->isPlaying());
    // Reaching the last step does not end play; the delay after it does.
    clock->advance(1200);
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(view->button(2)->glyph(), Glyph::play);

    moves.clear();
    click(view->button(0));
    key(Qt::Key_Left);
    click(view->button(1));
    // Only the first button moved the rail. At step 0 the left arrow and the previous button
    // report nothing.
    EXPECT_EQ(moves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{9, 0}}));
    click(view->button(4));
    EXPECT_EQ(index, 9);
}

TEST_F(HandRailViewTest, ANewSpeedRestartsTheWaitAndThePillsNameTheirSpeeds)
{
    // The delay is 1200 ms divided by the speed. A speed of 0 falls back to 1200, and a speed of
    // 1000, which would give 1.2, is held at 60.
    EXPECT_EQ(HandRailView::delay(0.5), 2400);
    EXPECT_EQ(HandRailView::delay(1), 1200);
    EXPECT_EQ(HandRailView::delay(2), 600);
    EXPECT_EQ(HandRailView::delay(0), 1200);
    EXPECT_EQ(HandRailView::delay(1000), 60);
    rail(10);
    const QStringList labels{view->pill(0)->text(), view->pill(1)->text(), view->pill(2)->text()};
    EXPECT_EQ(labels, (QStringList{u"0.5×"_s, u"1×"_s, u"2×"_s}));
    EXPECT_EQ(view->pill(0)->accessibleDescription(), u"Play at 0.5×"_s);
    EXPECT_TRUE(view->pill(1)->isChecked());
    EXPECT_EQ(view->pill(0)->width(), view->pill(2)->width());

    click(view->button(2));
    clock->advance(500);
    // The new speed drops the 700 ms still to wait and starts a full 600 ms from here, so the move
    // comes at 1100 ms.
    click(view->pill(2));
    EXPECT_TRUE(view->pill(2)->isChecked());
    EXPECT_FALSE(view->pill(1)->isChecked());
    EXPECT_DOUBLE_EQ(view->speed(), 2);
    // The click on a pill leaves the focus on the rail, so its keys still work.
    EXPECT_TRUE(view->hasFocus());
    clock->advance(599);
    EXPECT_TRUE(moves.empty());
    clock->advance(1);
    EXPECT_EQ(moves, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}}));
    // A speed while stopped only marks the pill.
    click(view->button(2));
    click(view->pill(0));
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(clock->due, std::nullopt);
    // A rail that leaves the screen stops.
    click(view->button(2));
    ASSERT_TRUE(view->isPlaying());
    host->hide();
    EXPECT_FALSE(view->isPlaying());
    EXPECT_EQ(clock->due, std::nullopt);
}

TEST_F(HandRailViewTest, TheScrubberRoundsAHeldArrowRepeatsAndOtherKeysPassOn)
{
    rail(10);
    click(view->button(2));
    // Halves round up, so 3.5 goes to step 4 and 2.49 to step 2. Scrubbing also stops play.
    view->scrub(3.5);
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(view->isPlaying());
    view->scrub(2.49);
    EXPECT_EQ(index, 2);
    // The first press is a fresh one and the other eleven are repeats. Seven of the twelve lead
    // from step 2 to step 9, and the last five change nothing.
    for (int repeat = 0; repeat < 12; ++repeat)
        key(Qt::Key_Right, repeat > 0);
    EXPECT_EQ(index, 9);
    EXPECT_EQ(moves.back(), railMove(8, 9));

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    // Left unaccepted, the event is passed on by Qt to the parent widget.
    EXPECT_FALSE(escape.isAccepted());
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    QApplication::sendEvent(view, &space);
    EXPECT_TRUE(space.isAccepted());
    EXPECT_TRUE(view->isPlaying());
}

TEST_F(HandRailViewTest, MarksSpreadOverTheRowBetweenTheirInsets)
{
    // The arguments are the mark, the number of marks and the row's width. The inset is 8 on each
    // side but at most half the width, so a width of 10 gives 5 and a width of 0 gives 0. A lone
    // mark sits at the left inset.
    EXPECT_DOUBLE_EQ(HandRailView::markX(0, 2, 200), 8);
    EXPECT_DOUBLE_EQ(HandRailView::markX(1, 2, 200), 192);
    EXPECT_DOUBLE_EQ(HandRailView::markX(0, 1, 200), 8);
    EXPECT_DOUBLE_EQ(HandRailView::markX(0, 3, 10), 5);
    EXPECT_DOUBLE_EQ(HandRailView::markX(0, 2, 0), 0);
    rail(8);
    EXPECT_EQ(view->markRow()->height(), 11);
    // This order is what the button numbers in the other tests rest on, with play at 2 in the
    // middle.
    const QStringList names{view->button(0)->accessibleName(), view->button(1)->accessibleName(),
                            view->button(2)->accessibleName(), view->button(3)->accessibleName(),
                            view->button(4)->accessibleName()};
    EXPECT_EQ(names, (QStringList{u"First step"_s, u"Previous step"_s, u"Play"_s, u"Next step"_s, u"Last step"_s}));
}

} // namespace handrailviewtest
