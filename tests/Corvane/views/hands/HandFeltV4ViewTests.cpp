/*
 * Checks how a poker table is laid out, painted and operated: a FeltState made by feltTable is
 * altered for the case at hand, felt() puts it in a window of its own, and the scene the view
 * reports is compared with expected numbers. Slots and the step override are checked as plain
 * functions without a window. Other cases drive the view by mouse, keyboard and accessibility
 * calls, count its table drawings, or save pictures. The windows live in the fixture's hosts, so a
 * view pointer from felt() is good only until hosts is cleared.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/hands/HandRail.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/views/hands/AliasRenamePopoverView.h"
#include "Corvane/views/hands/HandFeltV4View.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "tests/Corvane/components/design/PanelTestSupport.h"
#include "tests/Corvane/hands/PlayedHandTestStore.h"
#include "tests/Corvane/hands/StripHand.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using FeltSeat = HandBlockDisplay::FeltSeat;
using FeltState = HandBlockDisplay::FeltState;

namespace handfeltviewtest {

// Indexed by seat, so feltTable may be asked for at most nine seats; it does not check the count
// itself.
const char* const positions[] = {"BTN", "SB", "BB", "UTG", "UTG+1", "MP", "LJ", "HJ", "CO"};

// A table of n seats, the Hero on the button at index 0, the blinds in, each villain with two
// backs and a label target of his own; a big blind of 100 chips.
FeltState feltTable(int count)
{
    // The exact figures matter to later cases: stacks fall by 7 a seat, so seat 1 has 93 and seat
    // 2 has 86, which the screen reader case expects word for word.
    FeltState state;
    for (int i = 0; i < count; ++i) {
        FeltSeat seat;
        seat.isHero = i == 0;
        seat.label = i == 0 ? "You·BTN" : positions[i];
        seat.stack = std::to_string(100 - i * 7);
        seat.isDealer = i == 0;
        if (i == 0)
            seat.cards = {"Ah", "Kd"};
        else {
            seat.showsBacks = true;
            seat.renameTarget = HandBlockDisplay::AliasRenameTarget{"4711", "p" + std::to_string(i), positions[i]};
        }
        state.seats.push_back(seat);
    }
    // The blinds need seats 1 and 2, so a table of two is left without any bets. Text and chips
    // are set separately and must agree by hand: 50 chips of a 100-chip big blind is the "0.5"
    // shown.
    if (count > 2) {
        state.seats[1].bet = "0.5";
        state.seats[1].betChips = 50;
        state.seats[2].bet = "1";
        state.seats[2].betChips = 100;
    }
    // The pot's text is set while its chips stay 0, which gives a pill with no discs beside it;
    // cases that want pot discs set potChips themselves.
    state.pot = "1.5";
    state.potChips = 0;
    state.bigBlindChips = 100;
    state.street = "PREFLOP";
    return state;
}

// Slots count on from the Hero and wrap: with the Hero at index 2 of 4, seat 0 lands at (0 - 2 +
// 4) % 4 = 2 and seat 3 at 1. Without a Hero each seat keeps its index, and an index outside the
// table has no slot.
TEST(HandFeltV4ViewSlots, TheHeroTurnsToTheBottomAndTheOthersFollowInOrder)
{
    std::vector<FeltSeat> seats(4);
    seats[2].isHero = true;
    const std::vector<std::optional<int>> turned = {HandFeltV4View::slot(seats, 0), HandFeltV4View::slot(seats, 1),
                                                    HandFeltV4View::slot(seats, 2), HandFeltV4View::slot(seats, 3)};
    EXPECT_EQ(turned, (std::vector<std::optional<int>>{2, 3, 0, 1}));
    seats[2].isHero = false;
    EXPECT_EQ(HandFeltV4View::slot(seats, 0), 0);
    EXPECT_EQ(HandFeltV4View::slot(seats, 3), 3);
    EXPECT_EQ(HandFeltV4View::slot(seats, 4), std::nullopt);
    EXPECT_EQ(HandFeltV4View::slot(seats, -1), std::nullopt);
}

// A negative value counts back from the end, so -1 of 12 is 11, and a value past either end is
// clamped: 99 gives 11, -99 gives 0. Text that is not wholly a signed integer gives no step, and
// neither does a hand with no steps. The two longest numbers mark the 64-bit limit: the
// twenty-digit one does not fit and is refused, while the lowest 64-bit value still parses and
// clamps to 0.
TEST(HandFeltV4ViewStep, TheEnvironmentAsksForAWholeStepCountedFromEitherEnd)
{
    struct Case {
        std::optional<QString> value;
        int count;
        std::optional<int> step;
    };
    const Case cases[] = {
        {u"-1"_s, 12, 11},
        {u"0"_s, 12, 0},
        {u"99"_s, 12, 11},
        {u"-99"_s, 12, 0},
        {u"+3"_s, 12, 3},
        {u"3a"_s, 12, std::nullopt},
        {u""_s, 12, std::nullopt},
        {u" 3"_s, 12, std::nullopt},
        {u"-"_s, 12, std::nullopt},
        {u"+"_s, 12, std::nullopt},
        {u"3"_s, 0, std::nullopt},
        {u"-1"_s, 0, std::nullopt},
        {u"99999999999999999999"_s, 12, std::nullopt},
        {u"-9223372036854775808"_s, 12, 0},
        {std::nullopt, 12, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.value.value_or(u"(unset)"_s) + u" of "_s + QString::number(c.count)).toStdString());
        // Starts empty rather than from the system environment, so a variable set on the machine
        // cannot change the outcome. An absent value inserts nothing, which keeps "unset" distinct
        // from the empty string case.
        QProcessEnvironment environment;
        if (c.value)
            environment.insert(u"CORVANE_FELT_STEP"_s, *c.value);
        EXPECT_EQ(HandFeltV4View::feltStepOverride(c.count, environment), c.step);
    }
}

// Holds what a view is built from, and the windows the views live in. Each TEST_F gets a fresh
// instance, so a theme mode or setting changed in one case does not reach the next.
class HandFeltV4ViewTest : public GuiTest {
protected:
    void TearDown() override
    {
        // The windows go while the store, theme and settings their views were built with still
        // exist. The sink is then reset because cases install lambdas that capture a local vector
        // by reference, and a later case must not log into it.
        hosts.clear();
        SystemLog::setSink({});
        test::settle();
        GuiTest::TearDown();
    }

    // A felt in a window of its own at a scale, given the block width (none: not laid out).
    HandFeltV4View* felt(const FeltState& state, double width, double ws = 1, bool big = false)
    {
        // The context is made and scaled before the view, so the view is laid out at that scale
        // from the start. Both are children of the host and are deleted with it.
        auto host = std::make_unique<QWidget>();
        (new WorkspaceContext(host.get()))->setScale(ws);
        auto* view = new HandFeltV4View(state, big, store, theme, settings, host.get());
        // The big felt sets its own size and ignores the width, which is why callers pass 0 for
        // it. A block is given a whole-pixel width and asked for the height that goes with it.
        const QSize size = big ? view->sizeHint() : QSize(int(width), view->heightForWidth(int(width)));
        view->setGeometry(QRect(QPoint(0, 0), size));
        // A view may come out with an empty size, so the window is kept at least one pixel each
        // way.
        host->resize(size.expandedTo(QSize(1, 1)));
        test::activate(*host);
        test::settle();
        // Moving the unique_ptr leaves the widget where it is, so the returned view stays valid
        // while its host is in the vector.
        hosts.push_back(std::move(host));
        return view;
    }

    // Finds a plate by seat index, so callers need not know the order of scene.plates. The result
    // refers into the scene passed in: keep that scene alive as long as the reference is used.
    static const FeltScene::Plate& plate(const FeltScene& scene, int seat)
    {
        for (const FeltScene::Plate& shown : scene.plates)
            if (shown.seat == seat)
                return shown;
        // A missing plate throws, which GoogleTest reports as a failure of the case, instead of
        // handing back a made-up plate that later checks would compare.
        throw std::logic_error("no plate for the seat");
    }

    handtest::TestStore store;
    preferencestest::PreferencesFile file;
    // Declaration order counts here: the preferences are opened from file, and settings
    // dereferences defaults in its initializer, so file, defaults and settings must stay in this
    // order.
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    Theme theme{ThemeMode::light};
    // Declared last and so destroyed first, before the objects the views were built with.
    std::vector<std::unique_ptr<QWidget>> hosts;
};

// Rows are widths before scaling. At scale 2 a 1000 block offers 500, the row chosen is 454, and
// the felt is 908 wide with 46 left over on each side.
TEST_F(HandFeltV4ViewTest, TheBlockFeltTakesTheWidestRowThatFitsAndIsCentred)
{
    const FeltState state = feltTable(6);
    // With no width to fit, no row is chosen and the size is zero in both directions.
    EXPECT_EQ(HandFeltV4View::feltSize(state, false, 1, 0), QSizeF(0, 0));
    struct Case {
        double ws;
        double width;
        double row;
    };
    for (const Case& c : {Case{1, 700, 572}, Case{1, 560, 534}, Case{2, 1000, 454}}) {
        SCOPED_TRACE(c.width);
        const FeltScene scene = felt(state, c.width, c.ws)->scene();
        EXPECT_DOUBLE_EQ(scene.metrics.askedWidth, c.row * c.ws);
        EXPECT_DOUBLE_EQ(scene.felt.width(), c.row * c.ws);
        EXPECT_DOUBLE_EQ(scene.felt.center().x(), c.width / 2);
        EXPECT_EQ(scene.plates.size(), 6u);
    }
    EXPECT_DOUBLE_EQ(felt(state, 1000, 2)->scene().felt.width(), 908);
}

TEST_F(HandFeltV4ViewTest, ABlockNarrowerThanTheNarrowestRowDrawsItSmallerToFitItsWidth)
{
    const FeltState state = feltTable(9);
    // At 1.5 the 392 row is 588 wide: a 565 block draws it at 565 / 392.
    const FeltScene narrow = felt(state, 565, 1.5)->scene();
    EXPECT_DOUBLE_EQ(narrow.metrics.askedWidth, 565);
    EXPECT_DOUBLE_EQ(narrow.scale, 565.0 / 392);
    EXPECT_DOUBLE_EQ(narrow.felt.width(), 565);
    EXPECT_DOUBLE_EQ(narrow.felt.left(), 0);
    // No plate is cut at either end of the block.
    for (const FeltScene::Plate& plate : narrow.plates) {
        EXPECT_GE(plate.frame.left(), 0);
        EXPECT_LE(plate.frame.right(), 565);
    }
    // Wide enough for the row at the scale, the felt keeps the scale.
    EXPECT_DOUBLE_EQ(felt(state, 600, 1.5)->scene().scale, 1.5);
    // The big felt keeps the scale it was given whatever the width: 300 would be far too narrow
    // for it at 1.5.
    EXPECT_DOUBLE_EQ(HandFeltV4View::drawScale(true, 1.5, 300), 1.5);
}

// These two views have no host, no geometry and no WorkspaceContext, so what they report comes
// from the state and the big flag alone, at scale 1. A block has an empty scene until it has a
// width.
TEST_F(HandFeltV4ViewTest, NothingIsDrawnBeforeAWidthButTheBigFeltIsAlwaysItsOwnSize)
{
    const FeltState state = feltTable(6);
    HandFeltV4View block(state, false, store, theme, settings);
    EXPECT_TRUE(block.scene().felt.isEmpty());
    EXPECT_TRUE(block.scene().plates.empty());
    HandFeltV4View big(state, true, store, theme, settings);
    EXPECT_DOUBLE_EQ(big.scene().felt.width(), 743.6);
    EXPECT_EQ(big.scene().plates.size(), 6u);
    // Passing 0 as the width also shows that the big size does not come from the block: 743.6 *
    // 1.5 = 1115.4.
    EXPECT_NEAR(felt(state, 0, 1.5, true)->scene().felt.width(), 743.6 * 1.5, 1e-9);
}

// A seat can carry several flags but gets one look. Seat 1 is both acting and winner and must show
// acting; seat 0 falls back to the Hero's look once its acting flag is cleared. Two acting seats
// at once serve the precedence check, not a real hand.
TEST_F(HandFeltV4ViewTest, ThePlateLookPutsTheActingPlayerOverTheWinnerOverTheHero)
{
    FeltState state = feltTable(4);
    state.seats[0].isActing = true; // the Hero
    state.seats[1].isActing = true;
    state.seats[1].isWinner = true;
    state.seats[2].isWinner = true;
    const FeltScene scene = felt(state, 700)->scene();
    EXPECT_EQ(plate(scene, 0).look, FeltScene::Look::acting);
    EXPECT_EQ(plate(scene, 1).look, FeltScene::Look::acting);
    EXPECT_EQ(plate(scene, 2).look, FeltScene::Look::winner);
    EXPECT_EQ(plate(scene, 3).look, FeltScene::Look::plain);
    state.seats[0].isActing = false;
    EXPECT_EQ(plate(felt(state, 700)->scene(), 0).look, FeltScene::Look::hero);
}

// The same table is laid out at falling widths, because the row chosen decides where the dealer
// button goes: beside the cards, then beside the stack, then beside the name. The vertical centre
// of the slot tells which line it shares.
TEST_F(HandFeltV4ViewTest, TheButtonSitsOnTheRowTheMetricsChoose)
{
    const FeltState state = feltTable(6);
    // 572: a slot after every plate's cards, the button only the dealer's.
    FeltScene scene = felt(state, 700)->scene();
    for (const FeltScene::Plate& shown : scene.plates) {
        SCOPED_TRACE(shown.seat);
        // Must be an ASSERT: the lines below dereference the optional, and an EXPECT would carry
        // on into an empty one.
        ASSERT_TRUE(shown.buttonSlot);
        EXPECT_EQ(shown.showsButton, shown.seat == 0);
        EXPECT_NEAR(shown.buttonSlot->center().y(), shown.cardRects.front().center().y(), 1e-9);
    }
    // 514: after the stack.
    scene = felt(state, 514)->scene();
    for (const FeltScene::Plate& shown : scene.plates) {
        ASSERT_TRUE(shown.buttonSlot);
        EXPECT_EQ(shown.showsButton, shown.seat == 0);
        EXPECT_NEAR(shown.buttonSlot->center().y(), shown.stackRect.center().y(), 1e-9);
    }
    // 508 and narrower: the dealer's name row alone.
    for (const double width : {508.0, 400.0}) {
        scene = felt(state, width)->scene();
        for (const FeltScene::Plate& shown : scene.plates) {
            // In these rows no room is kept for a button on the other plates, so the optional
            // itself is empty there, not merely undrawn.
            EXPECT_EQ(shown.buttonSlot.has_value(), shown.seat == 0);
            if (shown.buttonSlot) {
                EXPECT_NEAR(shown.buttonSlot->center().y(), shown.nameRect.center().y(), 1e-9);
            }
        }
    }
}

// On mirrored plates the name, stack and cards are set against the right inset and the button lies
// left of the cards; on the others this is reversed.
TEST_F(HandFeltV4ViewTest, APlateOnTheRightHalfHugsItsOuterSideWithTheButtonTowardsTheMiddle)
{
    const FeltScene scene = felt(feltTable(6), 700)->scene();
    int mirrored = 0;
    for (const FeltScene::Plate& shown : scene.plates) {
        SCOPED_TRACE(shown.seat);
        const double inner = shown.frame.right() - scene.metrics.plateInset;
        // The one-unit margin keeps a plate on the centre line, such as the Hero's at the bottom,
        // from counting as right-hand through rounding.
        EXPECT_EQ(shown.mirrored, shown.frame.center().x() > scene.felt.center().x() + 1);
        if (!shown.mirrored) {
            EXPECT_NEAR(shown.nameRect.left(), shown.frame.left() + scene.metrics.plateInset, 1e-9);
            EXPECT_GT(shown.buttonSlot->left(), shown.cardRects.back().right());
            continue;
        }
        ++mirrored;
        EXPECT_NEAR(shown.nameRect.right(), inner, 1e-9);
        EXPECT_NEAR(shown.stackRect.right(), inner, 1e-9);
        // Two backs overlapping by a third span one width plus two thirds of another, so the pair
        // is 5/3 of a back wide and its right end should meet the inset.
        EXPECT_NEAR(shown.cardRects.front().left() + scene.metrics.backCard.width() * 5 / 3, inner, 1e-9);
        EXPECT_LT(shown.buttonSlot->right(), shown.cardRects.front().left());
    }
    // Without this count the mirrored checks could pass simply because no plate was mirrored.
    EXPECT_GT(mirrored, 0);
}

// Known cards win over a fold, and showsBacks wins over the mucked pair, which is left for a
// folded seat with neither. Folding only halves the opacity. A "?" gives the unknown face, while
// text that is no card, such as "Zz", gives a blank one.
TEST_F(HandFeltV4ViewTest, TheCardsRowShowsFacesBacksOrTheMuckedPair)
{
    FeltState state = feltTable(6);
    // Replaces the seats from feltTable outright, so the backs, bets and label targets set there
    // do not leak into the cases.
    const auto plain = [](std::string label) {
        FeltSeat seat;
        seat.label = std::move(label);
        seat.stack = "9";
        return seat;
    };
    state.seats[1] = plain("SB");
    state.seats[1].folded = true;
    state.seats[1].cards = {"7c", "7d"};
    state.seats[2] = plain("BB");
    state.seats[2].folded = true;
    state.seats[3] = plain("UTG");
    state.seats[3].folded = true;
    state.seats[3].showsBacks = true;
    state.seats[4] = plain("MP");
    state.seats[4].cards = {"?", "Zz"};
    state.seats[5] = plain("CO");
    const FeltScene scene = felt(state, 700)->scene();
    using Face = PlayingCard::Face;
    struct Case {
        int seat;
        FeltScene::Cards cards;
        std::vector<Face> faces;
        double opacity;
    };
    const Case cases[] = {
        {1,
         FeltScene::Cards::faces,
         {Face::of(Card(Rank::seven, Suit::clubs)), Face::of(Card(Rank::seven, Suit::diamonds))},
         0.5},
        {2, FeltScene::Cards::mucked, {}, 0.5},
        {3, FeltScene::Cards::backs, {}, 0.5},
        {4, FeltScene::Cards::faces, {Face::unknown(), Face::blank()}, 1},
        {5, FeltScene::Cards::none, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seat);
        const FeltScene::Plate& shown = plate(scene, c.seat);
        EXPECT_EQ(shown.cards, c.cards);
        EXPECT_EQ(shown.faces, c.faces);
        EXPECT_DOUBLE_EQ(shown.opacity, c.opacity);
    }
    // Backs side by side overlap by a third; the mucked pair by two thirds.
    const double back = scene.metrics.backCard.width();
    const auto& backs = plate(scene, 3).cardRects;
    EXPECT_NEAR(backs[1].left() - backs[0].left(), back * 2 / 3, 1e-9);
    const auto& mucked = plate(scene, 2).cardRects;
    EXPECT_NEAR(mucked[1].left() - mucked[0].left(), back / 3, 1e-9);
}

// The popover's key is built from the seat's index in the state, not from its slot, so it names
// the same seat however the table is turned.
TEST_F(HandFeltV4ViewTest, AClickOnALabelledNameOpensItsPopoverWhereverTheSeatSits)
{
    FeltState state = feltTable(6);
    HandFeltV4View* view = felt(state, 700);
    // The Hero has no target: nothing opens.
    QTest::mouseClick(view, Qt::LeftButton, {}, plate(view->scene(), 0).nameRect.center().toPoint());
    EXPECT_EQ(view->renamePop(), std::nullopt);
    QTest::mouseClick(view, Qt::LeftButton, {}, plate(view->scene(), 3).nameRect.center().toPoint());
    ASSERT_TRUE(view->renamePop());
    EXPECT_EQ(view->renamePop()->key, u"v4seat3"_s);
    EXPECT_EQ(view->renamePop()->target, *state.seats[3].renameTarget);
    // Let pending events run before asking whether the popover is shown. Seat 2 has a popover of
    // its own as well, which must stay hidden.
    test::settle();
    ASSERT_NE(view->renamePopover(u"v4seat3"_s), nullptr);
    EXPECT_TRUE(view->renamePopover(u"v4seat3"_s)->isShown());
    EXPECT_FALSE(view->renamePopover(u"v4seat2"_s)->isShown());

    // The Hero at index 2 moves seat 3 to slot 1; its key stays its index.
    std::swap(state.seats[0], state.seats[2]);
    // With the Hero at index 2, seat 3 is the next one round: (3 - 2) % 6 = 1.
    HandFeltV4View* turned = felt(state, 700);
    ASSERT_EQ(plate(turned->scene(), 3).slot, 1);
    QTest::mouseClick(turned, Qt::LeftButton, {}, plate(turned->scene(), 3).nameRect.center().toPoint());
    ASSERT_TRUE(turned->renamePop());
    EXPECT_EQ(turned->renamePop()->key, u"v4seat3"_s);
    // A click beside the names opens nothing new.
    turned->openRename(0);
    // After the swap index 0 holds a villain with a target, so openRename(0) replaces the rename
    // open for seat 3 with his.
    EXPECT_EQ(turned->renamePop()->key, u"v4seat0"_s);
}

// Only names with a target take part, so the walk starts at seat 1 and skips the Hero. Right goes
// to 2, the first Left back to 1, and the second wraps round to 3. With no target at all the view
// refuses focus, so Tab does not stop on it.
TEST_F(HandFeltV4ViewTest, TheKeyboardWalksTheLabelledNamesAndOpensOne)
{
    HandFeltV4View* view = felt(feltTable(4), 700);
    ASSERT_EQ(view->focusPolicy(), Qt::StrongFocus);
    view->setFocus();
    ASSERT_EQ(view->currentName(), 1);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->currentName(), 2);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->currentName(), 3);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(view->renamePop());
    EXPECT_EQ(view->renamePop()->key, u"v4seat3"_s);

    FeltState unlabelled = feltTable(3);
    for (FeltSeat& seat : unlabelled.seats)
        seat.renameTarget.reset();
    EXPECT_EQ(felt(unlabelled, 700)->focusPolicy(), Qt::NoFocus);
}

TEST_F(HandFeltV4ViewTest, UnderAScaleBelowOneTheTextsKeepTheirSizeWhilePlatesAndCardsShrink)
{
    const FeltState state = feltTable(6);
    const FeltScene full = felt(state, 700, 1)->scene();
    // 700 * 0.8 at scale 0.8 offers the same unscaled width as 700 at 1, so both scenes use the
    // same row and differ by scale alone.
    const FeltScene small = felt(state, 700 * 0.8, 0.8)->scene();
    EXPECT_DOUBLE_EQ(plate(small, 0).nameTextSize, 11);
    EXPECT_DOUBLE_EQ(plate(small, 0).stackTextSize, 11);
    EXPECT_DOUBLE_EQ(plate(full, 0).nameTextSize, 11);
    EXPECT_LT(plate(small, 0).frame.width(), plate(full, 0).frame.width());
    EXPECT_LT(plate(small, 0).cardRects[0].width(), plate(full, 0).cardRects[0].width());
}

// Disc colour and count follow the chips measured in big blinds of 100: 2500 is 25 of them and
// gives five green discs, 40 is 0.4 and gives one blue.
TEST_F(HandFeltV4ViewTest, BetsAndThePotStackDiscsByTheirSizeInBigBlinds)
{
    FeltState state = feltTable(4);
    state.seats[1].bet = "25";
    state.seats[1].betChips = 2500;
    state.seats[2].bet = "0.4";
    state.seats[2].betChips = 40;
    // The text decides whether a bet is shown: seat 3 has 300 chips but an empty text, so two bets
    // remain, those of seats 1 and 2.
    state.seats[3].bet = "";
    state.seats[3].betChips = 300;
    FeltScene scene = felt(state, 700)->scene();
    ASSERT_EQ(scene.bets.size(), 2u);
    EXPECT_EQ(scene.bets[0].chips.disc, FeltChips::Disc::green);
    EXPECT_EQ(scene.bets[0].chips.discs.size(), 5u);
    EXPECT_EQ(scene.bets[1].chips.disc, FeltChips::Disc::blue);
    EXPECT_EQ(scene.bets[1].chips.discs.size(), 1u);
    EXPECT_EQ(scene.bets[0].pill.text, u"25"_s);
    // Each disc rises above the one below it.
    EXPECT_NEAR(scene.bets[0].chips.discs[0].top() - scene.bets[0].chips.discs[1].top(), scene.metrics.discRise, 1e-9);
    // A pot of nothing: the pill alone.
    EXPECT_TRUE(scene.potChips.discs.empty());
    EXPECT_EQ(scene.pot.text, u"pot 1.5"_s);

    state.potChips = 300;
    state.seats[1].bet = "1";
    state.seats[1].betChips = 100;
    state.seats[2].bet = "20";
    state.seats[2].betChips = 2000;
    // Folding leaves the bet on the table but dims it to half, as it does the plate, while the
    // other bet stays at full strength.
    state.seats[2].folded = true;
    scene = felt(state, 700)->scene();
    EXPECT_EQ(scene.potChips.disc, FeltChips::Disc::white);
    EXPECT_EQ(scene.potChips.discs.size(), 6u);
    EXPECT_EQ(scene.bets[0].chips.disc, FeltChips::Disc::white);
    EXPECT_EQ(scene.bets[0].chips.discs.size(), 1u);
    EXPECT_EQ(scene.bets[1].chips.disc, FeltChips::Disc::red);
    EXPECT_EQ(scene.bets[1].chips.discs.size(), 5u);
    EXPECT_DOUBLE_EQ(scene.bets[0].opacity, 1);
    EXPECT_DOUBLE_EQ(scene.bets[1].opacity, 0.5);
}

// The board has five slots however many cards are out. A "?" still fills its slot, so after three
// entries only slots 3 and 4 are blank and lifted, and with an empty board all five are.
TEST_F(HandFeltV4ViewTest, TheMiddleShowsTheBoardInFiveSlotsAndLongTextsShrinkOrCut)
{
    FeltState state = feltTable(4);
    state.board = {"Ah", "7d", "?"};
    FeltScene scene = felt(state, 700)->scene();
    ASSERT_EQ(scene.board.size(), 5u);
    EXPECT_EQ(scene.board[0].face, PlayingCard::Face::of(Card(Rank::ace, Suit::hearts)));
    EXPECT_EQ(scene.board[2].face, PlayingCard::Face::unknown());
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(scene.board[std::size_t(j)].lifted, j >= 3) << j;
    EXPECT_EQ(scene.board[4].face, PlayingCard::Face::blank());
    state.board.clear();
    for (const FeltScene::BoardSlot& slot : felt(state, 700)->scene().board) {
        EXPECT_EQ(slot.face, PlayingCard::Face::blank());
        EXPECT_TRUE(slot.lifted);
    }

    // Taken while the bet still reads "0.5", as the text size of an amount that fits its pill.
    const double size = scene.bets[0].pill.textSize;
    state.seats[1].bet = "1234.5";
    state.seats[2].bet = std::string(60, '8');
    state.pot = std::string(200, '8');
    scene = felt(state, 700)->scene();
    EXPECT_LE(scene.bets[0].pill.textSize, size);
    EXPECT_GT(scene.bets[0].pill.textSize, 0.6 * size);
    // Sixty digits hit the floor of 0.6 of the normal size; below that the text is cut instead, so
    // the pill stays within its width. The pot is treated differently: it keeps its text size and
    // is only cut.
    EXPECT_DOUBLE_EQ(scene.bets[1].pill.textSize, 0.6 * size);
    EXPECT_LE(scene.bets[1].pill.rect.width(), scene.metrics.amountPill + 1e-9);
    EXPECT_DOUBLE_EQ(scene.pot.textSize, HandFeltV4ViewTest::felt(feltTable(4), 700)->scene().pot.textSize);
    EXPECT_LE(scene.pot.rect.width(), scene.metrics.middleWidth() + 1e-9);
}

TEST_F(HandFeltV4ViewTest, TheMeasurementLineIsWrittenOncePerKindWhenAskedFor)
{
    std::vector<std::string> lines;
    SystemLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
    // The log is shared by the whole process, so it is kept here and put back at the end for the
    // cases that follow.
    const FeltMeasureLog saved = FeltMeasureLog::process();
    // Only "1" switches the line on; "true" leaves it off.
    FeltMeasureLog::process() = FeltMeasureLog(u"true"_s);
    felt(feltTable(6), 700);
    EXPECT_TRUE(lines.empty());

    FeltMeasureLog::process() = FeltMeasureLog(u"1"_s);
    HandFeltV4View* block = felt(feltTable(6), 700);
    // The resizes move the felt to other frames but must add no line, since the block kind has
    // already been written.
    for (const int width : {600, 800, 650}) {
        block->resize(width, block->heightForWidth(width));
        test::settle();
    }
    ASSERT_EQ(lines.size(), 1u);
    // The frame is the first one laid out: the 572 row centred in 700 starts at (700 - 572) / 2 =
    // 64.
    const QRegularExpression format(uR"(^\[FeltV4\] felt frame block 64\.0 0\.0 572\.0 \d+\.\d$)"_s);
    EXPECT_TRUE(format.match(QString::fromStdString(lines[0])).hasMatch()) << lines[0];
    felt(feltTable(6), 0, 1, true);
    felt(feltTable(9), 0, 1.5, true);
    ASSERT_EQ(lines.size(), 2u);
    // 743.6 is no whole number of pixels, so the origin may carry a fraction below one. The second
    // big felt, at 1.5, adds nothing because that kind is written already.
    const QRegularExpression big(uR"(^\[FeltV4\] felt frame big 0\.\d 0\.\d 743\.6 \d+\.\d$)"_s);
    EXPECT_TRUE(big.match(QString::fromStdString(lines[1])).hasMatch()) << lines[1];
    FeltMeasureLog::process() = saved;
}

TEST_F(HandFeltV4ViewTest, TheRigLeavesAWindowOnTheSharpestScreenAndMovesNothingWhereItMayNot)
{
    std::vector<std::string> lines;
    SystemLog::setSink([&lines](const std::string& line) { lines.push_back(line); });
    HandFeltV4View* view = felt(feltTable(2), 700);
    QWidget* window = view->window();
    window->move(40, 30);
    test::settle();
    const QPoint before = window->pos();
    // Both calls return false and leave the window in place, but they differ in the log: on the
    // platform in use nothing is written, while for Wayland, where a client cannot place its own
    // top-level windows, one line says so.
    EXPECT_FALSE(HandFeltV4View::placeForFeltRig(QGuiApplication::platformName()));
    EXPECT_EQ(window->pos(), before);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(HandFeltV4View::placeForFeltRig(u"wayland"_s));
    EXPECT_EQ(window->pos(), before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nothing moved"), std::string::npos);
}

// Parts come in seat order, each labelled name as a button right after its seat's text, then the
// pot. The Hero has no target and so no button, and an empty board adds no part. The Hero "holds"
// his cards where a villain "shows" them.
TEST_F(HandFeltV4ViewTest, AScreenReaderReadsEachSeatAndTheLabelledNamesAsButtons)
{
    FeltState state = feltTable(3);
    // The small blind has just acted: his plate is marked, but the big blind is to act.
    state.seats[1].isActing = true;
    // The words "to act" come from isNextToAct, not from isActing, which only marks the plate;
    // seat 1 is therefore read without them.
    state.seats[2].isNextToAct = true;
    state.seats[2].cards = {"Qs", "Qh"};
    state.seats[2].showsBacks = false;
    state.seats[0].isWinner = true;
    state.seats[0].wins = "wins 1.5 bb";
    state.pot = "1.5 bb";
    HandFeltV4View* view = felt(state, 700);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(QAccessible::Name), u"Felt table"_s);
    std::vector<std::pair<QAccessible::Role, QString>> parts;
    for (int i = 0; i < table->childCount(); ++i)
        parts.emplace_back(table->child(i)->role(), table->child(i)->text(QAccessible::Name));
    const std::vector<std::pair<QAccessible::Role, QString>> expected = {
        {QAccessible::StaticText, u"You·BTN, 100 bb behind, holds A♥ K♦, dealer, wins 1.5 bb"_s},
        {QAccessible::StaticText, u"SB, 93 bb behind, bets 0.5 bb"_s},
        {QAccessible::Button, u"SB"_s},
        {QAccessible::StaticText, u"BB, 86 bb behind, bets 1 bb, shows Q♠ Q♥, to act"_s},
        {QAccessible::Button, u"BB"_s},
        {QAccessible::StaticText, u"Pot 1.5 bb"_s},
    };
    EXPECT_EQ(parts, expected);
    // Child 4 is the big blind's button: the Hero's text, the small blind's text and button, and
    // the big blind's text come before it. Pressing it must open the same popover as a click
    // would.
    QAccessibleActionInterface* press = table->child(4)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(view->renamePop());
    EXPECT_EQ(view->renamePop()->key, u"v4seat2"_s);
}

TEST_F(HandFeltV4ViewTest, AtABetOnTheFlopAScreenReaderHearsThePotTheBetTheBoardAndWhoActsNext)
{
    const HandBlockContent content = test::stripHand();
    const std::vector<HandRail::Step> steps = HandRail::steps(content);
    // The Hero's bet on the flop, the villain to call.
    std::int64_t bet = -1;
    for (std::size_t k = 0; k < steps.size(); ++k)
        if (steps[k].street == HHStreet::flop && steps[k].actionIndex == 1u)
            bet = std::int64_t(k);
    ASSERT_GE(bet, 0);
    HandFeltV4View* view = felt(HandRail::feltState(content, steps, bet), 700);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(table, nullptr);
    QStringList names;
    for (int i = 0; i < table->childCount(); ++i)
        names.push_back(table->child(i)->text(QAccessible::Name));
    EXPECT_EQ(names, (QStringList{u"You·SB, 93 bb behind, bets 4 bb"_s, u"BB, 77 bb behind, to act"_s, u"Pot 6 bb"_s,
                                  u"Board A♥ 7♦ 2♣"_s}));
    // Each part sits where it is painted.
    const FeltScene scene = view->scene();
    // Accessible rectangles are whole pixels on the screen, while the scene holds fractions within
    // the view, so the pot's rectangle is widened to whole pixels and then mapped. Child 2 is the
    // pot and child 3 the board, as in the names above.
    EXPECT_EQ(table->child(2)->rect(), QRect(view->mapToGlobal(scene.pot.rect.toAlignedRect().topLeft()),
                                             scene.pot.rect.toAlignedRect().size()));
    EXPECT_EQ(table->childAt(table->child(3)->rect().center().x(), table->child(3)->rect().center().y()),
              table->child(3));
}

// The table and its rim are kept between paints: a step through the hand copies them, while a
// new appearance, width or scale paints them afresh at the felt's new frame.
TEST_F(HandFeltV4ViewTest, TheKeptTableIsPaintedAfreshOnlyWhenTheAppearanceWidthOrScaleChanges)
{
    FeltState state = feltTable(6);
    HandFeltV4View* view = felt(state, 700);
    // At the window's own pixel ratio, so that the window's paints and these keep the same pixels.
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    // Rendering runs at once, so the counter read afterwards includes this paint. Showing the
    // window may already have drawn the table, so the checks count from the first value, not from
    // zero.
    const auto paint = [&] {
        view->render(&image);
        return view->tableDrawings();
    };
    const int first = paint();
    ASSERT_GE(first, 1);
    EXPECT_EQ(paint(), first);
    state.seats[3].bet = "2.5";
    state.seats[3].betChips = 250;
    state.seats[3].isActing = true;
    view->setState(state);
    EXPECT_EQ(paint(), first) << "a step repaints only what it changed";

    theme.setMode(ThemeMode::dark);
    EXPECT_EQ(paint(), first + 1);
    // A second paint in the same mode must copy the kept table, so a change costs one drawing and
    // not one per paint.
    EXPECT_EQ(paint(), first + 1);

    const QRectF wide = view->scene().felt;
    // 560 takes the 534 row, so the felt's frame really changes and the kept table no longer fits
    // it.
    view->resize(560, view->heightForWidth(560));
    test::settle();
    EXPECT_LT(view->scene().felt.width(), wide.width());
    EXPECT_EQ(paint(), first + 2);

    // The last host is the one made for this view. 1120 at scale 2 is again 560 unscaled, so the
    // row stays the same; scale and width both change before the next counted paint and together
    // cost one drawing.
    hosts.back()->findChild<WorkspaceContext*>()->setScale(2);
    view->resize(1120, view->heightForWidth(1120));
    test::settle();
    EXPECT_EQ(view->scene().scale, 2);
    EXPECT_EQ(paint(), first + 3);

    theme.setMode(ThemeMode::light);
    // The light table was last drawn at another width and scale, so going back to light needs a
    // drawing as well.
    EXPECT_EQ(paint(), first + 4);
}

using HandFeltV4ViewRender = HandFeltV4ViewTest;

// The alias reuses the fixture under a second suite name, so the pictures can be chosen or left
// out by a test filter. Two appearances, three scales, three table sizes and four widths make 72
// files.
TEST_F(HandFeltV4ViewRender, TablesOfTwoSixAndNineInTheBlockRowsAndLargeInBothAppearances)
{
    QDir().mkpath(QStringLiteral(CORVANE_RENDER_DIR));
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, u"light"_s}, std::pair{ThemeMode::dark, u"dark"_s}}) {
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5, 2.0})
            for (const int seats : {2, 6, 9})
                for (const double width : {0.0, 572.0, 508.0, 392.0}) {
                    // A width of 0 stands for the big felt; the others are row widths, multiplied
                    // by the scale below so that each scale shows the same row.
                    FeltState state = feltTable(seats);
                    state.board = {"Ah", "7d", "2c"};
                    state.potChips = 450;
                    state.pot = "4.5";
                    // The changes reach index 3, so the table of two keeps its plain seats. The
                    // larger ones get a folded seat, an acting one, shown cards and a bet of 12.5
                    // big blinds.
                    if (seats > 3) {
                        state.seats[3].folded = true;
                        state.seats[3].showsBacks = false;
                        state.seats[1].isActing = true;
                        state.seats[2].cards = {"Qs", "Qh"};
                        state.seats[2].showsBacks = false;
                        state.seats[2].bet = "12.5";
                        state.seats[2].betChips = 1250;
                    }
                    HandFeltV4View* view = felt(state, width * ws, ws, width == 0);
                    // Twice the pixels at a device pixel ratio of 2 gives the picture double
                    // resolution with the layout unchanged.
                    QImage image(view->size() * 2, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(2);
                    // A new QImage holds undefined pixels, and rendering with DrawChildren alone
                    // leaves out the widget's window background, so the ground is laid here to
                    // match the appearance.
                    image.fill(mode == ThemeMode::light ? QColor(0xF7F8FA) : QColor(0x1B2127));
                    view->render(&image, {}, {}, QWidget::DrawChildren);
                    const QString size = width == 0 ? u"big"_s : QString::number(width);
                    // Every loop variable is in the name, so no picture overwrites another, for
                    // example felt-6-seats-572-1.5x-dark.png.
                    EXPECT_TRUE(image.save(QStringLiteral(CORVANE_RENDER_DIR) +
                                           u"/felt-%1-seats-%2-%3x-%4.png"_s.arg(seats).arg(size).arg(ws).arg(name)));
                    // Frees the window before the next picture so that they do not pile up; view
                    // is dangling from here on.
                    hosts.clear();
                }
    }
}

} // namespace handfeltviewtest
