/*
 * Drives a played hand's page with synthesized clicks and keys, and checks that the rail, the
 * felt, the street rows and the stored replay cursor agree afterwards. The fixture opens the hand
 * in a chosen block mode, owns the page, and wraps user actions in a step that also lets the
 * queued work run. A test has to call openIn first, because the other helpers look up the spot it
 * creates. A relaunch replaces both the page and the tab manager, so pointers into the earlier
 * page are dead after it.
 */
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/hands/HandBlockContent.h"
#include "Corvane/hands/HandBlockViewMode.h"
#include "Corvane/hands/HandRail.h"
#include "Corvane/hands/TournamentSummaries.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/hands/HandBlockRows.h"
#include "Corvane/views/hands/HandBlockView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "Corvane/views/hands/HandRailView.h"
#include "Corvane/views/ranges/RangeToolsCard.h"
#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "tests/Corvane/support/HangGuard.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using test::runEventLoopTurns;

namespace {

// The played hand of four streets open on its page, shown in a window, its Hand block in the
// mode given. Every user step is answered, or the test program ends: a street change once
// looped the GUI thread for good.
class WorkspaceHandReplayTest : public WorkspaceViewTest {
protected:
    // The page is this fixture's own member and would otherwise live on until after the base
    // teardown has run, so it is destroyed first.
    void TearDown() override
    {
        page.reset();
        WorkspaceViewTest::TearDown();
    }

    // The mode goes into the defaults before the hand is opened, so it is in place when the page
    // is built. A second call stores another spot and replaces the page, which ends the reference
    // returned by the first.
    HandBlockView& openIn(HandBlockViewMode mode)
    {
        defaults->setString(handBlockViewModeKey, QString::fromUtf8(rawValue(mode)));
        played = storedSpot("Played");
        openPlayedHand(*tabs, *store, *played);
        return showFront();
    }

    // Quits as the program does, with the library closed, and opens the played spot again.
    HandBlockView& relaunch()
    {
        // The page goes first, while the tab manager and the session it was built on still exist.
        page.reset();
        // The new manager gets the same defaults as the old one, so what was kept there carries
        // over. The store is handed to it only after the library has been reopened.
        tabs = std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
        reopen();
        tabs->setStore(store.get());
        // Only the id of the earlier spot object matters from here on: content and storedStreet
        // look the model up in the current store.
        tabs->openInNewTab(played->id());
        return showFront();
    }

    // Assigning the page destroys the one before it, along with its Hand block. Queued events run
    // before the block is looked up, so callers start from a settled page.
    HandBlockView& showFront()
    {
        page = show(*tabs->activeSession());
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        runEventLoopTurns();
        hand = page->findChild<HandBlockView*>();
        EXPECT_TRUE(hand);
        return *hand;
    }

    // Built from the store at each call. A test that keeps the result holds a snapshot, which
    // later cursor moves do not update.
    HandBlockContent content() const { return *HandBlockContent::make(*store->spotModel(played->id()), *store); }

    // Reads the cursor from the store and not from the block, so a move that was shown but not
    // saved is noticed.
    std::optional<HHStreet> storedStreet() const
    {
        return ReplayFields::cursorStreet(store->spotModel(played->id())->replay()->cursorStreetRaw());
    }

    // Asks the window for its focus widget and not the application, so the answer does not depend
    // on the window being active.
    QWidget* focused() const { return page->window()->focusWidget(); }

    // One user step and the page's answer to it, the workspace's queued refresh included.
    static void step(const std::string& what, const std::function<void()>& act)
    {
        // A hang guard, far above the fraction of a second a step takes.
        const test::HangGuard guard(what, std::chrono::seconds(10));
        act();
        // The guard is still alive here, so a loop that starts only in the queued answer is caught
        // too.
        runEventLoopTurns();
        QApplication::processEvents();
    }

    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    std::shared_ptr<SpotModel> played;
    std::unique_ptr<WorkspaceView> page;
    // Borrowed from the page, which owns it as a child widget; it is valid only until the page is
    // replaced or reset.
    HandBlockView* hand = nullptr;
};

} // namespace

// Walks the rail to its end, back one step at a time, forward again, then to both ends, and
// repeats the two walks with the arrow keys. With ten steps, last is 9: the way back visits 8 down
// to 0 and the way forward 1 up to 9.
TEST_F(WorkspaceHandReplayTest, TheRailStepsBackAndForthThroughEveryStreetByItsButtonsAndTheArrowKeys)
{
    HandBlockView& block = openIn(HandBlockViewMode::table);
    HandRailView* rail = block.railView();
    ASSERT_TRUE(rail);
    ASSERT_TRUE(rail->isVisible());
    const HandBlockContent hand = content();
    const std::vector<HandRail::Step> steps = rail->steps();
    ASSERT_EQ(steps, HandRail::steps(hand));
    // Signed, so the downward loops can go below zero and stop; an unsigned index would satisfy
    // "at least 0" forever.
    const std::int64_t last = std::int64_t(steps.size()) - 1;
    std::set<std::optional<HHStreet>> streets;
    for (const HandRail::Step& each : steps)
        streets.insert(each.street);
    // Steps may share a street, so a set counts the distinct ones. Four of them show that the
    // walks below cross every street.
    ASSERT_EQ(streets.size(), 4U);
    // The felt shows the step, the stored cursor is the step's street and the block keeps its
    // felt and rail, whatever moved the rail.
    const auto expectAt = [&](std::int64_t index, const char* how) {
        SCOPED_TRACE(std::string(how) + " to step " + std::to_string(index));
        EXPECT_EQ(std::int64_t(block.rail().index), index);
        EXPECT_EQ(block.felt()->state(), HandRail::feltState(hand, steps, index));
        EXPECT_EQ(storedStreet(), steps[std::size_t(index)].street);
        EXPECT_TRUE(block.felt()->isVisible());
        EXPECT_TRUE(rail->isVisible());
        // The same pointer as at the start: the refresh after a step must update the rail in
        // place, not replace it.
        EXPECT_EQ(block.railView(), rail);
    };
    // The starting step is read before the action, so that the hang guard's label can name it. The
    // target is given by the caller and not derived from what the rail did.
    const auto move = [&](const char* how, const std::function<void()>& act, std::int64_t to) {
        const std::int64_t from = std::int64_t(block.rail().index);
        step(std::string(how) + " from step " + std::to_string(from), act);
        expectAt(to, how);
    };

    // By their use here, button 0 goes to the first step, 1 to the previous, 3 to the next and 4
    // to the last.
    move(
        "Last step", [&] { click(rail->button(4)); }, last);
    for (std::int64_t index = last - 1; index >= 0; --index)
        move(
            "Previous step", [&] { click(rail->button(1)); }, index);
    for (std::int64_t index = 1; index <= last; ++index)
        move(
            "Next step", [&] { click(rail->button(3)); }, index);
    move(
        "First step", [&] { click(rail->button(0)); }, 0);
    // Returns to the far end, so the arrow keys can make the same walk as the buttons.
    move(
        "Last step", [&] { click(rail->button(4)); }, last);

    rail->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(focused(), rail);
    for (std::int64_t index = last - 1; index >= 0; --index)
        move(
            "Left arrow", [&] { QTest::keyClick(rail, Qt::Key_Left); }, index);
    for (std::int64_t index = 1; index <= last; ++index)
        move(
            "Right arrow", [&] { QTest::keyClick(rail, Qt::Key_Right); }, index);
    EXPECT_EQ(focused(), rail);
}

TEST_F(WorkspaceHandReplayTest, SpaceOnAStreetRowMovesTheCursorThroughEveryStreetAndKeepsTheFocusThere)
{
    for (const HandBlockViewMode mode : {HandBlockViewMode::text, HandBlockViewMode::line}) {
        SCOPED_TRACE(std::string(rawValue(mode)) + " mode");
        HandBlockView& block = openIn(mode);
        const HandBlockContent hand = content();
        // Fetched anew at each call, since a refresh may replace the rows. The two modes have
        // different row types, which are brought to their common button base here.
        const auto rows = [&]() -> std::vector<QAbstractButton*> {
            if (mode == HandBlockViewMode::text)
                return {block.textRows().begin(), block.textRows().end()};
            return {block.lineRows().begin(), block.lineRows().end()};
        };
        const auto isCurrent = [&](std::size_t index) {
            if (mode == HandBlockViewMode::text)
                return block.textRows()[index]->inputs().relation == HandBlockRows::Relation::current;
            return block.lineRows()[index]->isCurrent();
        };
        ASSERT_EQ(rows().size(), hand.rows.size());
        // From the last row up to the first and down again: four rows give 3, 2, 1, 0, 1, 2, 3, so
        // each move between neighbours is made in both directions. The decrement inside the
        // condition lets the unsigned index reach 0 and still end the loop.
        std::vector<std::size_t> order;
        for (std::size_t index = hand.rows.size(); index-- > 0;)
            order.push_back(index);
        for (std::size_t index = 1; index < hand.rows.size(); ++index)
            order.push_back(index);
        for (const std::size_t index : order) {
            SCOPED_TRACE("row " + hand.rows[index].title);
            QAbstractButton* row = rows()[index];
            ASSERT_TRUE(row->isVisible());
            row->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(focused(), row);
            step("Space on the " + hand.rows[index].title + " row", [&] { QTest::keyClick(row, Qt::Key_Space); });
            EXPECT_EQ(storedStreet(), hand.rows[index].street);
            ASSERT_EQ(rows().size(), hand.rows.size());
            EXPECT_TRUE(isCurrent(index));
            // Compared with the row now standing at this index, not with the pointer taken before
            // the key, so the focus must be on a live row.
            EXPECT_EQ(focused(), rows()[index]);
        }
    }
}

TEST_F(WorkspaceHandReplayTest, TypingTheContextNoteStoresAllOfItAndLeavesTheRangeFieldAlone)
{
    ParsedTournamentSummary summary;
    summary.tournamentNumber = "T77";
    summary.name = "Sunday Warm-Up";
    summary.entries = 120;
    // Recorded before the page opens, so the tournament is already in the store when the block is
    // built. The note is read back under the same number, T77.
    TournamentSummaries::record(summary, "summary.txt", *store);
    HandBlockView& block = openIn(HandBlockViewMode::text);
    MacTextField* note = block.noteField();
    ASSERT_TRUE(note->isVisible());
    auto* range = static_cast<QLineEdit*>(page->findChild<RangeToolsCard*>()->rangeField()->editor());
    const QString rangeBefore = range->text();

    // The loop sends each key to whichever widget has the focus by then. If a refresh moved the
    // focus, the note would be cut short, and keys landing in the range field would change its
    // text.
    note->editor()->setFocus(Qt::MouseFocusReason);
    // Key by key, each answered as a user's would be: the store republishes after every one.
    for (const QChar key : u"ITM soon"_s)
        step("typing the note", [&] { QTest::keyClicks(focused(), QString(key)); });
    const auto stored = TournamentSummaries::summaries("T77", *store);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front()->contextNote(), "ITM soon");
    EXPECT_EQ(static_cast<QLineEdit*>(note->editor())->text(), u"ITM soon"_s);
    EXPECT_EQ(range->text(), rangeBefore);
    EXPECT_EQ(focused(), note->editor());
    EXPECT_EQ(block.noteField(), note);
}

TEST_F(WorkspaceHandReplayTest, ARelaunchOpensTheRailWhereThePlayerLeftIt)
{
    HandBlockView* block = &openIn(HandBlockViewMode::table);
    // A copy, because the rail it comes from is gone after the first relaunch.
    const std::vector<HandRail::Step> steps = block->railView()->steps();
    // Index of the first deal step on a street. Without one it is the number of steps, which the
    // rail cannot reach, so the assertion after the clicks fails.
    const auto dealOf = [&steps](HHStreet street) {
        return std::size_t(std::find_if(steps.begin(), steps.end(),
                                        [street](const HandRail::Step& each) {
                                            return each.street == street && each.kind == HandRail::Kind::deal;
                                        }) -
                           steps.begin());
    };
    // Onto the next street's deal by "Next step", three times over, each followed by a relaunch;
    // then back to the first step.
    struct Leave {
        const char* how;
        int button;
        std::size_t at;
    };
    const Leave leaves[] = {
        {"Next step", 3, dealOf(HHStreet::turn)}, {"Next step", 3, dealOf(HHStreet::river)}, {"First step", 0, 0}};
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(std::string(leave.how) + " to step " + std::to_string(leave.at));
        // Clicks until the rail is there, but at most once per step, so a rail that is stuck ends
        // in a failed assertion and not in an endless loop. From step 2 to step 5 it takes three
        // clicks.
        for (std::size_t guard = 0; block->rail().index != leave.at && guard < steps.size(); ++guard)
            step(leave.how, [&] { click(block->railView()->button(leave.button)); });
        ASSERT_EQ(block->rail().index, leave.at);
        block = &relaunch();
        ASSERT_TRUE(block->railView());
        EXPECT_EQ(block->rail().index, leave.at);
        EXPECT_EQ(block->felt()->state(), HandRail::feltState(content(), steps, std::int64_t(leave.at)));
        // Relaunched again with the rail untouched: merely opening and closing the page must not
        // shift the stored place.
        block = &relaunch();
        EXPECT_EQ(block->rail().index, leave.at);
    }
}

TEST_F(WorkspaceHandReplayTest, AnOpenLabelPopoverKeepsItsDraftWhileTheHandIsPublishedAgain)
{
    HandBlockView& block = openIn(HandBlockViewMode::text);
    HandPlayerLabel* villain = nullptr;
    for (HandPlayerLabel* label : block.textRows()[1]->labels())
        if (label->renameTarget() && !villain)
            villain = label;
    ASSERT_TRUE(villain);
    // Copied, so the popover can still be looked up by key if the labels are replaced.
    const QString key = villain->key();
    step("a click on the villain's name", [&] { click(villain); });
    AliasRenamePopover* popover = block.renamePopover(key);
    ASSERT_TRUE(popover && popover->isShown());
    ASSERT_TRUE(popover->view());
    auto* field = static_cast<QLineEdit*>(popover->view()->field()->editor());
    step("typing a label", [&] { QTest::keyClicks(field, u"Reg"_s); });

    // The Board block's ghost card moves the cursor; the store publishes the hand again.
    step("a cursor move from elsewhere", [&] {
        HandBlockView::setReplayCursor(std::optional(HHStreet::river), content().plan, *tabs->activeSession(), *store);
    });
    ASSERT_EQ(storedStreet(), HHStreet::river);
    EXPECT_EQ(block.textRows()[3]->inputs().relation, HandBlockRows::Relation::current);
    // The popover must be the same object, still open and with its draft; one reopened with the
    // stored label would lose the typing.
    EXPECT_EQ(block.renamePopover(key), popover);
    EXPECT_TRUE(popover->isShown());
    ASSERT_TRUE(block.renamePop());
    EXPECT_EQ(block.renamePop()->key, key);
    ASSERT_TRUE(popover->view());
    EXPECT_EQ(popover->view()->draft(), u"Reg"_s);
    EXPECT_EQ(field->text(), u"Reg"_s);
}

} // namespace corvane::workspaceviewtest
