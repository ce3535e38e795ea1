/*
 * Exercises the header above a spot's page: a chip for each seat, the button that adds a villain,
 * the seat menus and the Ranges menu. A test sets up a SpotSession with a chosen cast, shows it in
 * a WorkspaceView, acts through the header and then reads both the session and the chips. Seat 0
 * is the hero and seats 1 to 3 are the villains, while the villain flags count from 0, so flag 1
 * belongs to seat 2. Changes to the cast are followed by turns of the event loop before the chips
 * are read. The last test draws the header and its menus into image files.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ApplicationPalette.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/SymbolButton.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceRangeColumn.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::handheadertest {

using namespace corvane::test;
using workspaceviewtest::rangeOf;
using workspaceviewtest::WorkspaceViewTest;

// A menu's entries as texts, a divider as "-".
std::vector<QString> entryTexts(const QMenu& menu)
{
    // Keeps the menu's order, so a comparison covers the entries, their order and the dividers at
    // once.
    std::vector<QString> texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->isSeparator() ? u"-"_s : action->text());
    return texts;
}

QAction* entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    // Records the failure but doesn't end the test, and the null tells the caller that nothing was
    // found.
    ADD_FAILURE() << "no entry " << text.toStdString();
    return nullptr;
}

// A spot's page in a tab of its own, with the header under test on top and the saved ranges
// of its Ranges menu.
class HandHeaderTest : public WorkspaceViewTest {
protected:
    HandHeaderTest()
    {
        // Keeps each command the page posts, in order, so a test can see which ones the menu and
        // the buttons sent. The bus belongs to the base and outlives the list.
        QObject::connect(&bus, &CommandBus::posted, &bus, [this](Command command) { posted.push_back(command); });
    }

    // Hero when asked, the villains given, each seat holding a range of its own.
    SpotSession& spot(bool hero, SpotSession::VillainFlags villains, int selected)
    {
        SpotSession& spot = tabs->newSpot(hero ? SpotStartsWith::hero : SpotStartsWith::villain);
        spot.setHeroPresent(hero);
        spot.setVillainsPresent(villains);
        // The ranges differ in cards and mostly in size (two, one, three and one combinations), so
        // a range that has moved can be traced to the seat it came from. Seats that aren't in the
        // cast get theirs too.
        spot.heroModel().applyRange(rangeOf({"AsAh", "KsKh"}));
        spot.seatModel(1)->applyRange(rangeOf({"QsQh"}));
        spot.seatModel(2)->applyRange(rangeOf({"TsTh", "9s9h", "8s8h"}));
        spot.seatModel(3)->applyRange(rangeOf({"7s7h"}));
        spot.setActiveCast(selected);
        // Clears the steps made by this set-up, so the undo name read later can only come from the
        // action under test.
        spot.undoManager().removeAll();
        return spot;
    }

    void TearDown() override
    {
        window.reset(); // before the application goes
        WorkspaceViewTest::TearDown();
    }

    // The spot's page in a window of its own at the workspace scale; a page shown before goes.
    WorkspaceView* show(SpotSession& spot, double ws = 1)
    {
        window = std::make_unique<QWidget>();
        (new WorkspaceContext(window.get()))->setScale(ws);
        WorkspaceView::Services withLibrary = services();
        // The base's services plus the fixture's own library, so that saved ranges show up in the
        // Ranges menu.
        withLibrary.library = &library;
        auto* view = new WorkspaceView(spot, std::move(withLibrary), window.get());
        // The window grows with the scale: 1240 by 760 at 1, and 1860 by 1140 at 1.5.
        const QSize size(int(1240 * ws), int(760 * ws));
        window->resize(size);
        view->resize(size);
        window->show();
        // Lets the posted showing and layout work run, so sizes and visibility can be read
        // straight after this call.
        runEventLoopTurns();
        return view;
    }

    std::unique_ptr<QMenu> seatMenu(WorkspaceView& view, int seat)
    {
        // Made without a parent, so the caller's pointer is the menu's only owner.
        std::unique_ptr<QMenu> menu(view.handHeader().chip(seat)->makeMenu(nullptr));
        return menu;
    }

    // Filled afresh on each call, so the menu lists the ranges saved up to that moment.
    std::unique_ptr<QMenu> rangesMenu(WorkspaceView& view)
    {
        auto menu = std::make_unique<QMenu>();
        view.handHeader().fillRangesMenu(*menu);
        return menu;
    }

    // The saved range is the single combination AsKs, which no seat holds after spot(), so loading
    // it is easy to recognise.
    void saveRange(const char* name) { library.save(rangeOf({"AsKs"}), QString::fromUtf8(name)); }

    std::unique_ptr<ModelContainer> rangeContainer = PersistenceController::container(true);
    MemoryKeyValueStore legacy;
    // Declared after the container and the store it is built on, so it is also destroyed before
    // them.
    RangeLibrary library{*rangeContainer, RangeLibrary::StoreCalls::live(), *defaults, legacy};
    std::vector<Command> posted;
    std::unique_ptr<QWidget> window;
};

TEST_F(WorkspaceViewTest, NamesTheSeatsOnTheHeaderAndSelectsTheOneClicked)
{
    SpotSession& spot = openHeadsUpHand();
    // Villain 2 is left out to make a gap between the chips.
    spot.setVillainsPresent({true, false, true});
    const auto view = show(spot);

    std::vector<QString> names;
    for (const CastChip* chip : view->handHeader().shownChips())
        names.push_back(chip->accessibleName());
    // The chips run in seat order and skip the gap. A seat with a position carries it in its
    // accessible name; Villain 3 has none here.
    EXPECT_EQ(names, (std::vector<QString>{u"Hero · BB"_s, u"Villain 1 · BTN"_s, u"Villain 3"_s}));
    EXPECT_EQ(view->handHeader().height(), 52);
    EXPECT_TRUE(view->handHeader().shownChips()[0]->isChecked());

    // Index 2 is the third chip shown, which is seat 3 because seat 2 is missing. That is why
    // activeCast is 3 below.
    QTest::mouseClick(view->handHeader().shownChips()[2], Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(spot.activeCast(), 3);
    EXPECT_TRUE(view->handHeader().shownChips()[2]->isChecked());
    EXPECT_FALSE(view->handHeader().shownChips()[0]->isChecked());
    // The range column follows the selection, so the header and the editor name the same seat.
    EXPECT_EQ(view->rangeColumn().editing().text(), u"EDITING: Villain 3"_s);
}

TEST_F(WorkspaceViewTest, RemovesAVillainUnlessTheSpotWouldHaveNoSeatLeft)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    // The removed villain is the active one, so the selection falls back to the hero, seat 0.
    view->removeVillain(2);
    EXPECT_EQ(spot.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Remove Villain"_s);
    EXPECT_EQ(spot.activeCast(), 0);

    spot.setActiveCast(1);
    spot.setHeroPresent(false);
    // Without a hero, villain 1 is the whole cast, so the call must leave the flags as they were.
    view->removeVillain(1);
    EXPECT_EQ(spot.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
}

TEST_F(HandHeaderTest, AFullCastOffersNoSeatToAddOrDuplicateInto)
{
    SpotSession& full = spot(true, {true, true, true}, 2);
    const auto view = show(full);
    HandHeader& header = view->handHeader();
    EXPECT_EQ(header.height(), 52);
    EXPECT_EQ(header.shownChips().size(), 4u);
    EXPECT_FALSE(header.addVillainButton().isVisibleTo(&header));
    // Seat 2 is the active one. Each villain can be removed but not the hero, and the counts on a
    // chip are the session's own lines.
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        const CastChip::Spec& spec = header.chip(seat)->spec();
        EXPECT_EQ(spec.isActive, seat == 2);
        EXPECT_EQ(spec.canRemove, seat > 0);
        EXPECT_EQ(spec.count, full.liveComboCountLine(seat));
        EXPECT_EQ(spec.countHelp, full.rangeSizeLine(seat));
        const auto menu = seatMenu(*view, seat);
        QAction* duplicate = entry(*menu, u"Duplicate"_s);
        ASSERT_TRUE(duplicate);
        // Duplicating needs a free seat. With none left the entry stays in the menu, disabled, and
        // its tooltip gives the reason.
        EXPECT_FALSE(duplicate->isEnabled());
        EXPECT_EQ(duplicate->toolTip(), u"Cast full — Hero and three villains"_s);
    }
    EXPECT_EQ(header.chip(0)->spec().role, u"Hero"_s);
    EXPECT_EQ(header.chip(3)->spec().role, u"Villain 3"_s);
}

// A chip's counts follow the board and the dead cards at once, before the page refreshes.
TEST_F(HandHeaderTest, TheChipCountsFollowTheBoardAndTheDeadCards)
{
    // The local name hides the fixture's method, hence the explicit this.
    SpotSession& spot = this->spot(true, {true, false, false}, 0);
    const auto view = show(spot);
    const CastChip& hero = *view->handHeader().chip(0);
    const QString before = hero.spec().count;
    // The hero holds AsAh and KsKh. Ah on the board rules out AsAh, so the live count has to
    // change.
    spot.boardSlots().setBoard({"Ah", "7d", "2c"});
    // The board reaches the counts with this push. No event loop turn follows, so the chip must
    // have been updated within the call.
    spot.boardSlots().pushToAnalyzer();
    EXPECT_NE(hero.spec().count, before);
    EXPECT_EQ(hero.spec().count, spot.liveComboCountLine(0));
    const QString onBoard = hero.spec().count;
    // Kh rules out KsKh as well, so the count changes a second time, now without any change to the
    // board.
    spot.setDeadCards({"Kh"});
    EXPECT_NE(hero.spec().count, onBoard);
    EXPECT_EQ(hero.spec().count, spot.liveComboCountLine(0));
    EXPECT_EQ(hero.spec().countHelp, spot.rangeSizeLine(0));
}

TEST_F(HandHeaderTest, AddsTheMissingVillainAndOffersItToTheHero)
{
    // Villains 1 and 3 are present, so seat 2 is the free one that both adding and duplicating
    // should pick.
    SpotSession& gap = spot(true, {true, false, true}, 0);
    const auto view = show(gap);
    HandHeader& header = view->handHeader();
    EXPECT_EQ(header.shownChips(), (std::vector<CastChip*>{header.chip(0), header.chip(1), header.chip(3)}));

    const auto menu = seatMenu(*view, 0);
    EXPECT_EQ(entryTexts(*menu), (std::vector<QString>{u"Swap with"_s, u"Duplicate"_s}));
    QAction* swap = entry(*menu, u"Swap with"_s);
    EXPECT_TRUE(swap->isEnabled());
    // Only seated villains are offered for a swap, while duplicating names the free seat, Villain
    // 2.
    EXPECT_EQ(entryTexts(*swap->menu()), (std::vector<QString>{u"Villain 1"_s, u"Villain 3"_s}));
    QAction* duplicate = entry(*menu, u"Duplicate"_s);
    EXPECT_TRUE(duplicate->isEnabled());
    EXPECT_EQ(duplicate->toolTip(), u"Copy this range into Villain 2"_s);
    EXPECT_EQ(entryTexts(*duplicate->menu()),
              (std::vector<QString>{u"Range only"_s, u"Range & groups"_s, u"Range, groups & filters"_s}));

    CastChipAddVillain& add = header.addVillainButton();
    ASSERT_TRUE(add.isVisibleTo(&header));
    EXPECT_TRUE(add.toolTip().contains(u"Add a villain range (up to 3)"_s));
    // The new villain fills the gap instead of going to the end, and becomes the active seat. The
    // cast is then full, so the button hides itself.
    QTest::mouseClick(&add, Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(gap.villainsPresent(), (SpotSession::VillainFlags{true, true, true}));
    EXPECT_EQ(gap.activeCast(), 2);
    EXPECT_TRUE(header.chip(2)->isVisibleTo(&header));
    EXPECT_TRUE(header.chip(2)->isChecked());
    EXPECT_FALSE(add.isVisibleTo(&header));
    EXPECT_EQ(gap.undoManager().undoActionName(), u"Add Villain"_s);
}

TEST_F(HandHeaderTest, AHeroAloneDuplicatesIntoVillainOne)
{
    SpotSession& alone = spot(true, {false, false, false}, 0);
    const auto view = show(alone);
    const auto menu = seatMenu(*view, 0);
    // There is no villain to swap with, but the entry stays visible and is only disabled.
    EXPECT_FALSE(entry(*menu, u"Swap with"_s)->isEnabled());
    QAction* duplicate = entry(*menu, u"Duplicate"_s);
    EXPECT_EQ(duplicate->toolTip(), u"Copy this range into Villain 1"_s);

    // Copying into an absent seat also seats that villain and selects it, all under the one undo
    // name checked below.
    entry(*duplicate->menu(), u"Range only"_s)->trigger();
    runEventLoopTurns();
    EXPECT_EQ(alone.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(alone.activeCast(), 1);
    EXPECT_EQ(alone.seatModel(1)->weighted(), alone.heroModel().weighted());
    EXPECT_TRUE(view->handHeader().chip(1)->isChecked());
    EXPECT_EQ(alone.undoManager().undoActionName(), u"Duplicate Range"_s);
}

TEST_F(HandHeaderTest, ASpotWithoutHeroKeepsItsLastVillain)
{
    SpotSession& lone = spot(false, {true, false, false}, 1);
    const auto view = show(lone);
    HandHeader& header = view->handHeader();
    EXPECT_EQ(header.shownChips(), (std::vector<CastChip*>{header.chip(1)}));
    // The last villain of a spot without a hero has no cross at all, while its menu keeps the
    // removal as a disabled entry with a reason.
    EXPECT_FALSE(header.chip(1)->removeButton());
    const auto menu = seatMenu(*view, 1);
    // Only the removal is set apart.
    EXPECT_EQ(entryTexts(*menu), (std::vector<QString>{u"Make hero"_s, u"Duplicate"_s, u"-"_s, u"Remove villain"_s}));
    QAction* remove = entry(*menu, u"Remove villain"_s);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip(), u"This spot has no hero — its last villain is the whole cast"_s);

    // With no hero to swap with, the villain moves: its range goes to seat 0 and its own seat is
    // emptied. The undo name is therefore Make Hero and not Swap Ranges.
    entry(*menu, u"Make hero"_s)->trigger();
    runEventLoopTurns();
    EXPECT_TRUE(lone.heroPresent());
    EXPECT_EQ(lone.villainsPresent(), (SpotSession::VillainFlags{false, false, false}));
    EXPECT_EQ(lone.activeCast(), 0);
    EXPECT_EQ(header.shownChips(), (std::vector<CastChip*>{header.chip(0)}));
    EXPECT_EQ(lone.heroModel().weighted(), rangeOf({"QsQh"}));
    EXPECT_EQ(lone.undoManager().undoActionName(), u"Make Hero"_s);
}

TEST_F(HandHeaderTest, WithoutHeroEitherOfTwoVillainsCanGoOrLead)
{
    SpotSession& pair = spot(false, {true, true, false}, 1);
    const auto view = show(pair);
    HandHeader& header = view->handHeader();
    // With two villains either may go, since one would remain, so both have a cross and an enabled
    // removal.
    for (const int seat : {1, 2}) {
        EXPECT_TRUE(header.chip(seat)->removeButton());
        const auto menu = seatMenu(*view, seat);
        QAction* remove = entry(*menu, u"Remove villain"_s);
        EXPECT_TRUE(remove->isEnabled());
        // QAction gives its own text as the tooltip when none has been set, so an empty tooltip
        // and one equal to the text both mean that no reason is shown.
        EXPECT_TRUE(remove->toolTip().isEmpty() || remove->toolTip() == remove->text());
    }
    // The menu is a temporary that lives until the end of the statement, so its action is still
    // there when triggered. Villain 2 becomes the hero, and villain 1 keeps its seat.
    entry(*seatMenu(*view, 2), u"Make hero"_s)->trigger();
    runEventLoopTurns();
    EXPECT_TRUE(pair.heroPresent());
    EXPECT_EQ(pair.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(pair.heroModel().weighted(), rangeOf({"TsTh", "9s9h", "8s8h"}));
    EXPECT_EQ(header.shownChips(), (std::vector<CastChip*>{header.chip(0), header.chip(1)}));
}

TEST_F(HandHeaderTest, SwappingTheActiveVillainHandsTheHeroItsRangeAsOneStep)
{
    SpotSession& swap = spot(true, {true, true, false}, 2);
    const auto view = show(swap);
    // A hero is present here, so the same entry exchanges the two ranges and both seats stay. The
    // selection follows the range to seat 0.
    entry(*seatMenu(*view, 2), u"Make hero"_s)->trigger();
    runEventLoopTurns();
    EXPECT_EQ(swap.activeCast(), 0);
    EXPECT_EQ(swap.heroModel().weighted(), rangeOf({"TsTh", "9s9h", "8s8h"}));
    EXPECT_EQ(swap.seatModel(2)->weighted(), rangeOf({"AsAh", "KsKh"}));
    EXPECT_TRUE(view->handHeader().chip(0)->isChecked());
    EXPECT_EQ(swap.undoManager().undoActionName(), u"Swap Ranges"_s);

    // One undo has to bring both ranges back; a swap recorded as two steps would leave one seat
    // wrong.
    swap.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(swap.heroModel().weighted(), rangeOf({"AsAh", "KsKh"}));
    EXPECT_EQ(swap.seatModel(2)->weighted(), rangeOf({"TsTh", "9s9h", "8s8h"}));
}

TEST_F(HandHeaderTest, TheCrossRemovesTheActiveVillainAndUndoBringsItBack)
{
    SpotSession& removal = spot(true, {true, true, false}, 2);
    const auto view = show(removal);
    HandHeader& header = view->handHeader();
    // The cross belongs to the active villain, so the selection moves to the hero, and the freed
    // seat brings the add button back.
    QTest::mouseClick(header.chip(2)->removeButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(removal.villainsPresent(), (SpotSession::VillainFlags{true, false, false}));
    EXPECT_EQ(removal.activeCast(), 0);
    EXPECT_FALSE(header.chip(2)->isVisibleTo(&header));
    EXPECT_TRUE(header.addVillainButton().isVisibleTo(&header));
    EXPECT_EQ(removal.undoManager().undoActionName(), u"Remove Villain"_s);

    removal.undoManager().undo();
    runEventLoopTurns();
    EXPECT_EQ(removal.villainsPresent(), (SpotSession::VillainFlags{true, true, false}));
    // Undo returns the seat together with its range, not just an empty seat.
    EXPECT_EQ(removal.seatModel(2)->weighted(), rangeOf({"TsTh", "9s9h", "8s8h"}));
    EXPECT_TRUE(header.chip(2)->isVisibleTo(&header));
}

TEST_F(HandHeaderTest, TheRangesMenuLoadsSavesOpensAndCopies)
{
    SpotSession& ranges = spot(true, {true, false, false}, 1);
    const auto view = show(ranges);
    PopUpButton& button = view->handHeader().rangesMenu();
    EXPECT_EQ(button.spec().kind, PopUpButton::Kind::commands);
    EXPECT_EQ(button.spec().name, u"Ranges"_s);
    EXPECT_EQ(button.spec().help, u"Load a saved range or a preset, save this one (Ctrl+Shift+S) or copy it"_s);

    // The complete menu while nothing is saved. The same list is used below as the tail of the
    // longer menu.
    const std::vector<QString> tools{u"Open…"_s,
                                     u"Save Range…"_s,
                                     u"Range Library…"_s,
                                     u"-"_s,
                                     u"Copy Range as Text"_s,
                                     u"Copy as Plain Text"_s,
                                     u"-"_s,
                                     u"Presets — Open Raises"_s,
                                     u"BTN Open"_s,
                                     u"CO Open"_s,
                                     u"MP Open"_s,
                                     u"UTG Open"_s,
                                     u"Presets — Defense"_s,
                                     u"BB Defend vs BTN"_s,
                                     u"BTN vs CO 3-Bet Call"_s};
    EXPECT_EQ(entryTexts(*rangesMenu(*view)), tools);

    saveRange("Wide");
    auto menu = rangesMenu(*view);
    std::vector<QString> withSaved{u"Saved"_s, u"Wide"_s};
    // Saved ranges come before the tools under a heading of their own, and the rest of the menu is
    // unchanged.
    withSaved.insert(withSaved.end(), tools.begin(), tools.end());
    EXPECT_EQ(entryTexts(*menu), withSaved);
    // Headings are ordinary entries that are disabled, so they can be read but not chosen.
    for (const QString& header : {u"Saved"_s, u"Presets — Open Raises"_s, u"Presets — Defense"_s})
        EXPECT_FALSE(entry(*menu, header)->isEnabled());
    EXPECT_TRUE(menu->toolTipsVisible());

    // Into the seat being edited.
    entry(*menu, u"Wide"_s)->trigger();
    // Seat 1 was selected when the spot was set up, so the range lands in villain 1. It has been
    // applied by the time the trigger returns.
    EXPECT_EQ(ranges.seatModel(1)->weighted(), rangeOf({"AsKs"}));
    EXPECT_EQ(ranges.undoManager().undoActionName(), u"Apply Range"_s);

    // These entries only post commands and change nothing in the spot. The list below holds them
    // in the order triggered, followed by the one from the save button.
    for (const QString& text : {u"Open…"_s, u"Save Range…"_s, u"Range Library…"_s})
        entry(*menu, text)->trigger();
    QTest::mouseClick(&view->handHeader().saveSpotButton(), Qt::LeftButton);
    EXPECT_EQ(posted, (std::vector<Command>{Command::openCommand, Command::saveRange, Command::showRangeLibrary,
                                            Command::saveSpot}));

    // Mixed weights: split into weighted combinations, or the classes alone.
    WeightedRange mixed;
    // Two combinations of the same class, AKs, with different weights. The weighted text writes
    // the weight only where it isn't 1, giving AsKs:0.5,AhKh, and the plain text folds both into
    // AKs.
    mixed.set(combo("AsKs"), 0.5);
    mixed.set(combo("AhKh"), 1.0);
    // The menu was filled before this range was set, yet its copy entries give the new range: they
    // read the seat when triggered.
    ranges.seatModel(1)->applyRange(mixed);
    entry(*menu, u"Copy Range as Text"_s)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"AsKs:0.5,AhKh"_s);
    entry(*menu, u"Copy as Plain Text"_s)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"AKs"_s);
    EXPECT_EQ(view->handHeader().saveSpotButton().spec().title, u"Save Spot"_s);
    EXPECT_EQ(view->handHeader().saveSpotButton().spec().help, u"Save this spot (Ctrl+S)"_s);
}

// The header in its cast states, and with a seat menu and the Ranges menu open, in both
// appearances at both scales.
TEST_F(HandHeaderTest, RendersTheCastsAndTheMenus)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // The directory is created when it is missing; without it no image could be saved, so the test
    // stops here.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    saveRange("Wide BTN");
    struct Cast {
        const char* name;
        bool hero;
        SpotSession::VillainFlags villains;
        int selected;
    };
    // The selected seat has to be part of its cast, because the seat menu is opened from that
    // seat's chip.
    const std::vector<Cast> casts{{"full", true, {true, true, true}, 1},
                                  {"gap", true, {true, false, true}, 3},
                                  {"nohero", false, {true, false, false}, 1}};
    // Two appearances, two scales, three casts and two menus give 24 images.
    for (const auto& [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // Set before the page is built, and read again below for the palette and the background,
        // so header, menu and backdrop agree.
        theme.setMode(mode);
        for (const double ws : {1.0, 1.5}) {
            for (const Cast& cast : casts) {
                SpotSession& shown = spot(cast.hero, cast.villains, cast.selected);
                const auto view = show(shown, ws);
                HandHeader& header = view->handHeader();
                // The row's height follows the scale: 52 at 1 and 78 at 1.5.
                EXPECT_EQ(header.height(), int(std::lround(52 * ws)));

                // With the seat menu of the selected seat, or the Ranges menu, under the row.
                for (const bool ranges : {false, true}) {
                    std::unique_ptr<QMenu> menu;
                    if (ranges)
                        menu = rangesMenu(*view);
                    else
                        menu = seatMenu(*view, cast.selected);
                    // The Ranges menu is filled into a bare QMenu, so its font is set here at the
                    // current scale.
                    if (ranges)
                        menu->setFont(TypeStyle::control.font(ws));
                    // The application's palette, as the app sets it.
                    menu->setPalette(ApplicationPalette::palette(theme.appearance()));
                    // The menu is never opened on screen, so it is given its size here before it
                    // is drawn.
                    menu->adjustSize();
                    const QSize menuSize = menu->sizeHint();
                    // The extra 8 pixels leave a gap of 4 between the row and the menu, and
                    // another 4 below it.
                    QImage image(QSize(header.width(), header.height() + menuSize.height() + 8),
                                 QImage::Format_ARGB32_Premultiplied);
                    image.fill(Palette::workspaceBackground.resolve(theme.appearance()));
                    header.render(&image);
                    const int left =
                        ranges ? header.rangesMenu().geometry().left() : header.chip(cast.selected)->geometry().left();
                    // The menu starts at the left edge of its chip or button, but is moved left
                    // where it would run past the image's right edge.
                    menu->render(&image, QPoint(std::min(left, image.width() - menuSize.width()), header.height() + 4));
                    // Each combination has its own file, such as
                    // hand-header-gap-seat-dark-1.5x.png, so no image overwrites another from the
                    // same run.
                    const QString file = u"hand-header-%1-%2-%3-%4x.png"_s.arg(
                        QString::fromLatin1(cast.name), ranges ? u"ranges"_s : u"seat"_s, QString::fromLatin1(name),
                        QString::number(ws));
                    EXPECT_TRUE(image.save(folder.filePath(file)));
                }
            }
        }
    }
}

} // namespace corvane::handheadertest
