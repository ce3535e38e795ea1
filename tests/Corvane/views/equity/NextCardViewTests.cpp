/*
 * Drives the Next Card page in a real Qt window and checks its layout, pointer and key handling,
 * accessibility and dealing. The fixture sends a request to a live equity model, places a page
 * that shows that model, and then acts on it through QTest events or direct calls. The page
 * reports back through hooks recorded in calls. In most tests the model answers with canned
 * figures, so the expected numbers follow from the request alone, while the sample spot test
 * computes its equities. A page has to be placed before a tile can be pointed at, because tile
 * centres come from its layout.
 */
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/main/WorkspaceBlockCards.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "tests/Corvane/views/equity/NextCardViewTestSupport.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace corvane;
using namespace corvane::nextcardtest;
using namespace Qt::StringLiterals;

namespace nextcardviewtests {

// Shown for a board of two cards. The comparison is exact, so the curly apostrophe counts.
const QString dealFlopNote = u"Deal a flop to see what each turn does to Hero’s equity."_s;

class NextCardViewTest : public cardtest::CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        live = answeringModel(executor);
    }
    void TearDown() override
    {
        // The page is a child of the window and works on the fixture's model, so the window is
        // destroyed first and takes the page with it while the model still exists.
        window.reset();
        live.reset();
        CardTest::TearDown();
    }

    // A page in the test window at a width, shown, after the given request landed.
    NextCardView& make(int villains, std::optional<EquityCalcInputs> request = flopRequest(), double width = 480)
    {
        // Without a request the model stays as it is: a fresh one leaves the page waiting, while
        // one that has already answered gives the page its grid.
        if (request)
            live->request(*request);
        return place(*new NextCardView(recordingInputs(*live, villains, calls), theme, settings.get(), window.get()),
                     width);
    }

    // Sizes the page for the context's scale, so a width of 480 at scale 1.5 becomes 720 pixels.
    // The height comes from the page itself and is raised to at least 1, since a page with nothing
    // to show asks for 0.
    NextCardView& place(NextCardView& page, double width)
    {
        view = &page;
        const int shownWidth = int(std::lround(width * context->scale()));
        view->setGeometry(0, 0, shownWidth, std::max(1, view->heightForWidth(shownWidth)));
        window->resize(shownWidth, view->height() + 80);
        view->show();
        window->show();
        // Later steps send mouse events and read window positions, so the window has to be on
        // screen before the page is handed back.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *view;
    }

    // Reads the page last placed, so make or place has to run first.
    QPoint centreOf(Card card) const { return view->tileRect(card).center().toPoint(); }
    void pointAt(Card card) { QTest::mouseMove(view, centreOf(card)); }

    // Declared before the model that is built on it, so it is destroyed after it.
    InlineExecutor executor;
    std::unique_ptr<EquityLiveModel> live;
    NextCardCalls calls;
    // Owned by the window through Qt's parenting. A test that deletes its page has to place
    // another before using centreOf or pointAt again.
    NextCardView* view = nullptr;
};

// The page's accessible children that stand for tiles: buttons named "Deal …".
std::vector<QAccessibleInterface*> tileChildren(NextCardView& view)
{
    // Keeps the page's own child order, which the accessibility test relies on when it works out a
    // tile's index.
    std::vector<QAccessibleInterface*> tiles;
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&view);
    for (int i = 0; i < page->childCount(); ++i)
        if (QAccessibleInterface* child = page->child(i);
            child && child->text(QAccessible::Name).startsWith(u"Deal "_s))
            tiles.push_back(child);
    return tiles;
}

} // namespace nextcardviewtests

using namespace nextcardviewtests;

TEST(NextCardViewCellTest, TheCellWidthSharesTheRoomWithinItsBounds)
{
    struct Case {
        double width; // before the scale
        double cell;  // before the scale
    };
    // The fixed parts take 14 + 26 = 40, and thirteen cells share the rest. Width 352 leaves 312,
    // or 24 each, and 612 leaves 572, or 44 each; those are the two bounds. Width 0 would give a
    // negative cell and is held at 24, and 700 would give about 50.8 and is held at 44.
    const std::vector<Case> cases{
        {0, 24}, {352, 24}, {480, (480.0 - 14 - 26) / 13}, {612, 44}, {700, 44},
    };
    for (const double ws : {1.0, 1.5}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(testing::Message() << "ws " << ws << " width " << each.width);
            // Width and result scale together: 720 at scale 1.5 gives the cell of 480 at scale 1,
            // times 1.5.
            EXPECT_DOUBLE_EQ(NextCardView::cellWidth(each.width * ws, ws), each.cell * ws);
        }
        // NaN fails every ordered comparison, so a plain clamp could let it through; it has to end
        // at the lower bound.
        EXPECT_DOUBLE_EQ(NextCardView::cellWidth(std::numeric_limits<double>::quiet_NaN(), ws), 24 * ws);
    }
}

TEST_F(NextCardViewTest, TheGridFollowsTheMeasuredWidthAndStartsAtTheSmallestCells)
{
    for (const double ws : {1.0, 1.5}) {
        SCOPED_TRACE(ws);
        context->setScale(ws);
        // Not yet laid out: nothing measured, so the smallest cells.
        NextCardView unshown(recordingInputs(*live, 1, calls), theme, settings.get(), window.get());
        // The answer has landed, yet the page has had no layout pass, so the cells have to come
        // from the lower bound and not from a measured width.
        live->request(flopRequest());
        EXPECT_EQ(unshown.measuredWidth(), 0);
        EXPECT_DOUBLE_EQ(unshown.layout().cell, 24 * ws);

        for (const double width : {320.0, 480.0, 700.0}) {
            SCOPED_TRACE(width);
            // No new request is needed, because the model still holds the answer asked for above.
            NextCardView& page = make(1, std::nullopt, width);
            const NextCardView::Layout at = page.layout();
            EXPECT_DOUBLE_EQ(at.cell, NextCardView::cellWidth(page.width(), ws));
            const QRectF ace = page.tileRect(card("As"));
            EXPECT_DOUBLE_EQ(ace.height(), 22 * ws);
            // The first column starts at 16 and neighbouring tiles stand 2 apart, both across and
            // down, before the scale.
            EXPECT_DOUBLE_EQ(ace.left(), 16 * ws);
            EXPECT_DOUBLE_EQ(page.tileRect(card("Ks")).left() - ace.right(), 2 * ws);
            EXPECT_DOUBLE_EQ(page.tileRect(card("Ah")).top() - ace.bottom(), 2 * ws);
            // Between the bounds the thirteen columns fill the width exactly.
            if (width == 480.0) {
                // At scale 1 this is 16 + 13 × 440/13 + 12 × 2 = 480. The other widths can't fill
                // exactly: at 320 the smallest cells need 352, and at 700 the largest end at 612.
                // The tolerance absorbs the rounding of the division by 13.
                EXPECT_NEAR(page.tileRect(card("2c")).right(), page.width(), 1e-9);
            }
            // Deleting the page also removes it from the window, so the next width starts with no
            // older page in the way.
            delete &page;
        }
    }
}

TEST_F(NextCardViewTest, OneVillainShowsTheSubtitleAndNoPicker)
{
    NextCardView& page = make(1);
    ASSERT_TRUE(page.grid());
    EXPECT_FALSE(page.picker());
    EXPECT_FALSE(page.note());
    const NextCardView::Layout at = page.layout();
    // The parts are optional and are dereferenced below, so a missing one has to stop the test
    // here.
    ASSERT_TRUE(at.subtitle && at.grid && at.legend && at.extremes);
    EXPECT_FALSE(at.against || at.now);
    EXPECT_DOUBLE_EQ(at.subtitle->top(), 0);
    EXPECT_DOUBLE_EQ(at.grid->top(), at.subtitle->bottom() + 12);
    EXPECT_DOUBLE_EQ(at.legend->top(), at.grid->bottom() + 12);
    EXPECT_DOUBLE_EQ(at.extremes->top(), at.legend->bottom() + 12);
    // The worst card comes first, then the best, each introduced by its own word.
    EXPECT_EQ(page.extremesText(), NextCard::extremeLine(page.grid()->worst.word, page.grid()->worst) + u" · "_s +
                                       NextCard::extremeLine(page.grid()->best.word, page.grid()->best));
}

TEST_F(NextCardViewTest, WhatShowsForEachBodyAndNumberOfVillains)
{
    // Hero's ace of spades is also on the board, which makes the request contradictory and brings
    // up the blocked note.
    EquityCalcInputs blocked = flopRequest();
    blocked.hero = EquityCalcInputs::Hand{card("As"), card("Jd")};
    EquityCalcInputs twoCards = flopRequest();
    twoCards.board.pop_back();
    struct Case {
        const char* name;
        int villains;
        std::optional<EquityCalcInputs> request;
        bool picker;
        bool now;
        std::optional<QString> note;
    };
    // The picker needs more than one villain, and it stays beside the blocked note but not beside
    // the other note. The current equity appears with the grid alone.
    const std::vector<Case> cases{
        {"grid, two villains", 2, flopRequest(), true, true, std::nullopt},
        {"blocked note, two villains", 2, blocked, true, false, NextCardView::blockedNote},
        {"blocked note, one villain", 1, blocked, false, false, NextCardView::blockedNote},
        {"another note, two villains", 2, twoCards, false, false, dealFlopNote},
        {"waiting, two villains", 2, std::nullopt, false, false, std::nullopt},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh model keeps one case's answer out of the next; the waiting case depends on
        // having none. The previous page was deleted at the end of its round, so nothing still
        // uses the model being replaced.
        live = answeringModel(executor);
        NextCardView& page = make(each.villains, each.request);
        const NextCardView::Layout at = page.layout();
        EXPECT_EQ(bool(page.picker()), each.picker);
        EXPECT_EQ(at.now.has_value(), each.now);
        EXPECT_FALSE(at.subtitle); // no case shows a grid without the picker
        ASSERT_EQ(bool(page.note()), each.note.has_value());
        if (each.note) {
            EXPECT_EQ(page.note()->spec(), (Note::Spec{*each.note, true}));
            EXPECT_FALSE(page.note()->dismissButton());
            EXPECT_FALSE(at.legend || at.grid);
            // The picker row sits above the note.
            if (each.picker) {
                // The picker and the label beside it can differ in height, so the note starts 12
                // below whichever reaches lower.
                EXPECT_DOUBLE_EQ(at.note->top(), std::max(at.picker->bottom(), at.against->bottom()) + 12);
            }
        }
        if (each.picker) {
            EXPECT_EQ(page.picker()->spec().help, u"Next Card against one villain"_s);
            EXPECT_EQ(page.picker()->spec().items, (QStringList{u"Villain 1 · Seat 1"_s, u"Villain 2 · Seat 2"_s}));
            EXPECT_FALSE(page.picker()->spec().showsName);
            // The layout works in fractions while a widget sits on whole pixels, so the picker
            // takes the smallest whole rectangle around its place.
            EXPECT_EQ(page.picker()->geometry(), at.picker->toAlignedRect());
        }
        if (each.now) {
            EXPECT_DOUBLE_EQ(at.now->left(), at.picker->right() + 8);
        }
        if (!each.picker && !each.note) {
            EXPECT_EQ(page.heightForWidth(page.width()), 0);
        }
        delete &page;
    }
}

TEST_F(NextCardViewTest, ChoosingAVillainInThePickerAsksOnceAndAnAbsentSlotShowsTheFirst)
{
    live->setNextCardVillain(3); // no longer among the villains
    NextCardView& page = make(2);
    ASSERT_TRUE(page.picker());
    // Slot 3 matches neither villain, so the picker falls back to index 0, which is slot 1.
    EXPECT_EQ(page.picker()->spec().chosen, 0);
    EXPECT_EQ(page.picker()->spec().title, u"Villain 1 · Seat 1"_s);

    QTest::mouseClick(page.picker(), Qt::LeftButton, {}, page.picker()->bezelRect().center().toPoint());
    QMenu* menu = page.picker()->menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
    // The hook receives the villain's slot and not the menu index: the action at index 1 is slot
    // 2. Comparing the whole list also shows that one click asks once.
    EXPECT_EQ(calls.picked, std::vector<int>{2});

    // The host takes the pick; the picker reads it back.
    live->setNextCardVillain(2);
    EXPECT_EQ(page.picker()->spec().title, u"Villain 2 · Seat 2"_s);
}

TEST_F(NextCardViewTest, PointingShowsTheReadoutAndLeavingClearsOnlyTheTileItHolds)
{
    NextCardView& page = make(1);
    const NextCard::Grid& grid = *page.grid();
    pointAt(card("Kh"));
    EXPECT_EQ(page.pointed(), card("Kh"));
    const std::optional<NextCard::Tooltip> tip = NextCard::tooltip(grid, card("Kh"));
    ASSERT_TRUE(tip);
    EXPECT_EQ(page.readout(), (NextCardView::Readout{u"K♥"_s, tip->title, tip->line}));
    // It hangs 4 points under the grid, left-aligned with it.
    const std::optional<QRectF> surface = page.readoutRect();
    ASSERT_TRUE(surface);
    EXPECT_DOUBLE_EQ(surface->top(), page.layout().grid->bottom() + 4);
    EXPECT_DOUBLE_EQ(surface->left(), 0);
    EXPECT_DOUBLE_EQ(surface->height(), 16 + 12);
    // It floats in the window, over the page and past it.
    EXPECT_EQ(page.readoutLayerSurface(), surface->translated(QPointF(page.mapTo(window.get(), QPoint(0, 0)))));

    // Straight onto the next tile, then into the gap, then onto a dead tile.
    pointAt(card("Qh"));
    EXPECT_EQ(page.pointed(), card("Qh"));
    const QRectF queen = page.tileRect(card("Qh"));
    // The gap is 2 wide, so one past the edge lands inside it even after rounding: the queen's
    // tile ends near 121.5, the pointer goes to 123, and the jack's tile starts near 123.5.
    QTest::mouseMove(&page, QPointF(queen.right() + 1, queen.center().y()).toPoint());
    EXPECT_EQ(page.pointed(), std::nullopt);
    EXPECT_FALSE(page.readoutRect());
    EXPECT_FALSE(page.readoutLayerSurface());
    pointAt(card("As"));
    EXPECT_EQ(page.pointed(), std::nullopt);

    // A leave of a tile no longer pointed changes nothing.
    page.pointerEntered(card("Kh"));
    page.pointerEntered(card("Qh"));
    page.pointerLeft(card("Kh"));
    EXPECT_EQ(page.pointed(), card("Qh"));
}

TEST_F(NextCardViewTest, AClickDealsALiveTileOnceAfterClearingThePointedTileAndADeadTileDoesNothing)
{
    NextCardView& page = make(1);
    // Both start at the opposite of what is expected, so the checks below fail if the hook doesn't
    // run.
    std::optional<Card> pointedAtDeal = card("As");
    bool readoutAtDeal = true;
    calls.duringDeal = [&] {
        pointedAtDeal = page.pointed();
        readoutAtDeal = page.readoutRect().has_value();
    };
    pointAt(card("9c"));
    ASSERT_EQ(page.pointed(), card("9c"));
    ASSERT_TRUE(page.readoutRect());
    QTest::mouseClick(&page, Qt::LeftButton, {}, centreOf(card("9c")));
    EXPECT_EQ(calls.dealt, std::vector<Card>{card("9c")});
    EXPECT_EQ(pointedAtDeal, std::nullopt);
    EXPECT_FALSE(readoutAtDeal);
    EXPECT_FALSE(page.readoutRect());

    // Board cards and Hero's cards take no click.
    for (const char* dead : {"As", "Jh"}) {
        QTest::mouseClick(&page, Qt::LeftButton, {}, centreOf(card(dead)));
        EXPECT_EQ(page.pointed(), std::nullopt) << dead;
    }
    EXPECT_EQ(calls.dealt.size(), 1u);
}

TEST_F(NextCardViewTest, APointedCardThatLeavesTheGridShowsNoReadout)
{
    NextCardView& page = make(1);
    pointAt(card("Kh"));
    ASSERT_TRUE(page.readout());
    // The turn comes: the king is on the board of the river grid.
    EquityCalcInputs turn = flopRequest();
    // The pointer stays where it is, so no enter or leave reaches the page; the readout has to go
    // because the new grid no longer offers the king.
    turn.board.push_back(card("Kh"));
    live->request(turn);
    ASSERT_TRUE(page.grid());
    EXPECT_EQ(page.grid()->street, NextCard::Street::river);
    EXPECT_EQ(page.readout(), std::nullopt);
    EXPECT_FALSE(page.readoutRect());
    EXPECT_FALSE(page.isLive(card("Kh")));
}

TEST_F(NextCardViewTest, LiveTilesAreAccessibleButtonsThatDealAndDeadTilesAreAbsent)
{
    NextCardView& page = make(1);
    const std::vector<QAccessibleInterface*> tiles = tileChildren(page);
    // 52 cards less three on the board and two in Hero's hand. Cards in the villain's range still
    // count as live.
    ASSERT_EQ(tiles.size(), 47u);
    QStringList names;
    for (QAccessibleInterface* tile : tiles) {
        EXPECT_EQ(tile->role(), QAccessible::Button);
        // "Deal K♠, Hero 40.3%": the card, then its figure.
        names << tile->text(QAccessible::Name).section(u", "_s, 0, 0);
    }
    EXPECT_TRUE(names.contains(u"Deal K♠"_s));
    for (const QString& dead : {u"Deal A♠"_s, u"Deal 7♦"_s, u"Deal 2♣"_s, u"Deal J♥"_s, u"Deal J♦"_s})
        EXPECT_FALSE(names.contains(dead)) << dead.toStdString();
    QAccessibleInterface* king = tiles[std::size_t(names.indexOf(u"Deal K♠"_s))];
    EXPECT_EQ(king->text(QAccessible::Name), u"Deal K♠, "_s + NextCard::tooltip(*page.grid(), card("Ks"))->title);
    EXPECT_TRUE(king->text(QAccessible::Name).contains(u"Hero "_s));
    EXPECT_EQ(king->rect().topLeft(), page.mapToGlobal(page.tileRect(card("Ks")).toAlignedRect().topLeft()));
    // The tiles are the page's last children. With 50 children, the tile at position 2 of the list
    // would have index 50 - 47 + 2 = 5.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&page)->indexOfChild(king),
              QAccessible::queryAccessibleInterface(&page)->childCount() - 47 + int(names.indexOf(u"Deal K♠"_s)));
    // The press action has to reach the same deal hook as a click, with no pointer involved.
    king->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calls.dealt, std::vector<Card>{card("Ks")});
}

TEST_F(NextCardViewTest, OnTheSampleSpotAClickOnTheNineOfClubsDealsItAsTheTurnAndTheGridMeasuresTheRiver)
{
    // A♠ 7♦ 2♣, Hero J♥J♦ against the button's opening range, computed for real.
    const auto sample = SampleSpot::make(executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    SpotSession& spot = *sample;
    // As the workspace does when it shows the spot: the board reaches the analyzer, and the
    // Equity page seeds Hero's hand and asks for the first round.
    spot.attachBoard();
    spot.openEquitySides(std::nullopt, SampleSpot::heroHand);
    int deals = 0;
    // Built on the spot's own model, not the fixture's, which is why the page goes through place
    // and not make. The deal hook is replaced below, so deals does the counting here.
    NextCardView::Inputs inputs = recordingInputs(spot.liveEquity(), 1, calls);
    inputs.onDeal = [&](Card dealt) {
        ++deals;
        WorkspaceBlockCards::dealNextCard(spot, dealt);
        // What the workspace's equity feed does after every board edit.
        spot.liveEquity().request(spot.equityInputs());
    };
    NextCardView& page = place(*new NextCardView(std::move(inputs), theme, settings.get(), window.get()), 480);
    ASSERT_TRUE(page.grid());
    EXPECT_EQ(page.grid()->street, NextCard::Street::turn);
    EXPECT_EQ(page.liveCards().size(), 47u);
    int dashed = 0;
    for (const auto& row : page.grid()->rows)
        dashed += int(std::count_if(row.begin(), row.end(), [](const NextCard::Cell& cell) { return !cell.live; }));
    // Dead cards keep their cells in the grid, marked as not live: 47 live and 5 dead make 52.
    EXPECT_EQ(dashed, 5);
    EXPECT_EQ(tileChildren(page).size(), 47u);

    // The river slot was the board's target; the deal still fills the turn.
    spot.boardSlots().setExplicitTarget(4);
    pointAt(card("9c"));
    ASSERT_TRUE(page.readout());
    QTest::mouseClick(&page, Qt::LeftButton, {}, centreOf(card("9c")));
    EXPECT_EQ(deals, 1);
    EXPECT_EQ(page.readout(), std::nullopt);
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"As", "7d", "2c", "9c", ""}));
    ASSERT_TRUE(page.grid());
    EXPECT_EQ(page.grid()->street, NextCard::Street::river);
    // The dealt nine is now on the board as well: 52 - 4 - 2.
    EXPECT_EQ(page.liveCards().size(), 46u);
    EXPECT_FALSE(page.isLive(card("9c")));
    // Pointing at the dealt card's tile now shows nothing.
    pointAt(card("9c"));
    EXPECT_EQ(page.pointed(), std::nullopt);
    EXPECT_FALSE(page.readoutRect());
}

TEST_F(NextCardViewTest, ByKeysTheArrowsPointAtTheNearestLiveTileAndReturnDealsIt)
{
    NextCardView& page = make(1);
    // Key focus needs an active window; without it hasFocus would be false and the page would
    // point at nothing.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    page.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(page.hasFocus());
    // The spade ace is on the board: the first live tile is pointed.
    EXPECT_EQ(page.pointed(), card("Ks"));
    ASSERT_TRUE(page.readout());
    // Rows run spades, hearts, diamonds, clubs. Left from the king of spades stays put, as the ace
    // beyond it is dead, and Down from the king of clubs stays because no row follows.
    const struct {
        Qt::Key key;
        const char* to;
    } steps[] = {
        {Qt::Key_Right, "Qs"}, {Qt::Key_Left, "Ks"}, {Qt::Key_Left, "Ks"}, {Qt::Key_Down, "Kh"},
        {Qt::Key_Down, "Kd"},  {Qt::Key_Down, "Kc"}, {Qt::Key_Down, "Kc"}, {Qt::Key_Up, "Kd"},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&page, step.key);
        EXPECT_EQ(page.pointed(), card(step.to)) << step.to;
    }
    // Over the dead jack of diamonds, then over the seven on the board, to the six.
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(&page, Qt::Key_Right);
    // Four steps from the king of diamonds pass the queen, ten and nine and end on the eight,
    // because the dead jack takes no step.
    EXPECT_EQ(page.pointed(), card("8d"));
    QTest::keyClick(&page, Qt::Key_Right);
    EXPECT_EQ(page.pointed(), card("6d"));
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_EQ(calls.dealt, std::vector<Card>{card("6d")});
}
