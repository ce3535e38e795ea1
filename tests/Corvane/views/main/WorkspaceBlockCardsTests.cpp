/*
 * Drives a spot's workspace page and checks its block cards: which ones show, in what order, with
 * what tag, fold and summary, and what their contents are handed. A test makes or opens a spot,
 * builds a WorkspaceView on it, acts through the widgets or WorkspaceBlockCards, and reads back
 * the cards, the stored defaults and the spot. Order, visibility and folds live in the defaults
 * that the pages share, while notes, dead cards and overrides belong to the spot. Many changes
 * reach the cards on a later turn of the event loop, so the tests run some turns first, and
 * analysis also waits for a pause that wait.elapse() ends.
 */
#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/components/poker/CardPickerGrid.h"
#include "Corvane/components/poker/CardSlotChip.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/hands/PlayerAliases.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotAnalysisTree.h"
#include "Corvane/views/analysis/BulletNotesEditor.h"
#include "Corvane/views/analysis/CustomizePanelView.h"
#include "Corvane/views/analysis/DeadCardsBlockView.h"
#include "Corvane/views/analysis/FiltersBlockView.h"
#include "Corvane/views/analysis/NotesBlockView.h"
#include "Corvane/views/analysis/SpotAnalysisGear.h"
#include "Corvane/views/analysis/SpotPopupFrame.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/equity/NextCardView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/WorkspaceBlockCards.h"
#include "Corvane/views/main/WorkspaceBoardRow.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/GroupCardView.h"
#include "Corvane/views/ranges/GroupOptionsTool.h"
#include "Corvane/views/ranges/GroupsBlockView.h"
#include "Corvane/views/ranges/MatrixCellMenu.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/views/main/WorkspaceViewTestSupport.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::workspaceviewtest {

using namespace corvane::test;

// The Board row's title, then the names of the blocks under it, the Hand's plain card among them.
QStringList titlesOf(const WorkspaceView& view)
{
    QStringList titles;
    // The Board row stands above the columns and is not among their blocks, so its title is taken
    // from the first card, provided that card really is the Board.
    if (!view.blockCards().isEmpty() && view.blockCards()[0]->objectName() == Blocks::boardKey)
        titles.push_back(view.blockCards()[0]->spec().title);
    // The accessible name is read because the Hand's plain card has no Block spec to take a title
    // from.
    for (const QWidget* block : view.blockColumns().blocks())
        titles.push_back(block->accessibleName());
    return titles;
}

TEST_F(WorkspaceViewTest, ShowsTheVisibleBlocksBoardFirstInTheStoredOrder)
{
    // The stored order names just two keys. The blocks it leaves out follow after them in their
    // usual order, so Filters, Range Adjustments and Next Card come behind Notes and Analysis.
    defaults->setString(Blocks::orderKey, u"blockNotesVisible,blockAnalysisVisible"_s);
    blocks.setVisible(u"blockEquityVisible"_s, false);
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    // No Hand block without a played hand; Dead Cards starts hidden.
    EXPECT_EQ(titlesOf(*view), (QStringList{u"Board"_s, u"Notes"_s, u"Analysis"_s, u"Filters"_s, u"Range Adjustments"_s,
                                            u"Next Card"_s}));
    // The Board row holds the spot's board editor.
    const BoardSelectorView* board = WorkspaceBoardRow::selector(*view->blockCards()[0]);
    ASSERT_NE(board, nullptr);
    // Chips count from 0, so chip 1 holds the second flop card. Chip 3 is the turn and is empty,
    // as the board has three cards.
    EXPECT_EQ(board->chip(1)->options().slot, BoardSlots::Slot::of(card("7d")));
    EXPECT_TRUE(board->chip(3)->options().slot.isEmpty());
    // Cards 3 and 4 are Filters and Range Adjustments in the order checked above; both start
    // folded.
    EXPECT_TRUE(view->blockCards()[3]->spec().isFolded);
    EXPECT_TRUE(view->blockCards()[4]->spec().isFolded);

    // Card 1 is Notes in this order. Hiding it takes the six cards to five, and Analysis moves up
    // into its place.
    view->blockCards()[1]->hideButton()->click();
    runEventLoopTurns();
    EXPECT_EQ(view->blockCards().size(), 5);
    EXPECT_EQ(view->blockCards()[1]->spec().title, u"Analysis"_s);
}

TEST_F(WorkspaceViewTest, TheHandBlockShowsOnlyWhileTheSpotHasAPlayedHand)
{
    const auto view = show(openHeadsUpHand());
    EXPECT_EQ(titlesOf(*view).mid(0, 3), (QStringList{u"Board"_s, u"Hand"_s, u"Analysis"_s}));
    // The Hand block is laid out across the columns and not inside one of them, so it heads the
    // plan's spanning list.
    EXPECT_EQ(view->blockColumns().plan().spanning.front(), "blockHandVisible");
    EXPECT_EQ(view->cards().replayPlan()->players.size(), 2u);
    EXPECT_NE(view->cards().equityPlayedHand(), std::nullopt);

    // A spot without a played hand must lack the block and also both pieces of data that would
    // feed it, the replay plan and the equity block's played hand.
    SpotSession& draft = newSpot();
    const auto other = show(draft);
    EXPECT_FALSE(titlesOf(*other).contains(u"Hand"_s));
    EXPECT_EQ(other->cards().replayPlan(), std::nullopt);
    EXPECT_EQ(other->cards().equityPlayedHand(), std::nullopt);
}

TEST_F(WorkspaceViewTest, FoldingAndHidingABlockWriteItsFlags)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    EXPECT_FALSE(titlesOf(*view).contains(u"Dead Cards"_s));
    // Looks the card up by title at each call, because a block that has been hidden no longer has
    // a card. Null therefore means “not shown”.
    const auto card = [&](const QString& title) {
        for (Block* block : view->blockCards())
            if (block->spec().title == title)
                return block;
        // The cast gives both return statements the type Block*, which a lambda with a deduced
        // return type needs.
        return static_cast<Block*>(nullptr);
    };
    ASSERT_NE(card(u"Range Adjustments"_s), nullptr);
    EXPECT_TRUE(card(u"Range Adjustments"_s)->spec().isFolded);
    EXPECT_FALSE(card(u"Analysis"_s)->spec().isFolded);

    // Analysis starts open, so one click stores true. Filters below starts folded, so its first
    // click stores false and its second stores true.
    QTest::mouseClick(card(u"Analysis"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockAnalysisFolded"_s), true);
    QTest::mouseClick(card(u"Filters"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersFolded"_s), false);
    QTest::mouseClick(card(u"Filters"_s)->foldButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersFolded"_s), true);
    EXPECT_TRUE(card(u"Filters"_s)->spec().isFolded);
    // Hiding writes the visibility flag and also removes the card, so the lookup afterwards has to
    // come back null.
    QTest::mouseClick(card(u"Filters"_s)->hideButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_EQ(defaults->boolean(u"blockFiltersVisible"_s), false);
    EXPECT_EQ(card(u"Filters"_s), nullptr);
}

TEST_F(WorkspaceViewTest, ABlocksMenuMovesItAmongAllBlocksHiddenOnesCounted)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    WorkspaceBlockCards& cards = view->cards();
    // Hand comes first and is not shown without a played hand, so Analysis can still go up.
    EXPECT_FALSE(cards.menu(u"blockHandVisible"_s).onMoveUp);
    // A move that is not possible is left as an empty callback, which is what these checks read:
    // Hand, as the first block, has no way up, and Notes, as the last, has no way down.
    EXPECT_TRUE(cards.menu(u"blockHandVisible"_s).onMoveDown);
    EXPECT_TRUE(cards.menu(u"blockAnalysisVisible"_s).onMoveUp);
    EXPECT_FALSE(cards.menu(u"blockNotesVisible"_s).onMoveDown);
    EXPECT_TRUE(cards.menu(u"blockNotesVisible"_s).onMoveUp);

    // Move Down from the Analysis card's own menu.
    Block* analysis = view->blockCards()[1];
    ASSERT_EQ(analysis->spec().title, u"Analysis"_s);
    // Emitting the signal stands in for a right click on the title row; the menu is there to read
    // once it returns.
    emit analysis->titleRow()->customContextMenuRequested(QPoint(4, 4));
    ASSERT_NE(analysis->contextMenu(), nullptr);
    QStringList entries;
    for (QAction* action : analysis->contextMenu()->actions())
        if (!action->isSeparator())
            entries.push_back(action->text());
    EXPECT_EQ(entries, (QStringList{u"Move Up"_s, u"Move Down"_s, u"Hide “Analysis”"_s, u"Customize Panel…"_s}));
    // This list still contains the separators that the loop above skipped, but Move Up and Move
    // Down come before any of them, so index 1 is Move Down.
    analysis->contextMenu()->actions()[1]->trigger();
    runEventLoopTurns();
    EXPECT_EQ(titlesOf(*view).mid(0, 4),
              (QStringList{u"Board"_s, u"Filters"_s, u"Analysis"_s, u"Range Adjustments"_s}));
    // The card stays; its menu follows its new place.
    EXPECT_EQ(view->blockCards()[2], analysis);
    // Filters is now the first block on show, but the Hand that is not shown still stands before
    // it in the order, so it can go up once more.
    EXPECT_TRUE(cards.menu(u"blockFiltersVisible"_s).onMoveUp);

    cards.menu(u"blockNotesVisible"_s).onCustomize();
    EXPECT_TRUE(view->customizing());
}

TEST_F(WorkspaceViewTest, TheSeatBlocksCarryTheTagOfTheSeatBeingEdited)
{
    SpotSession& spot = newSpot({}, 2);
    const auto view = show(spot);
    const auto tags = [&] {
        // Copied out under the titles, so the tags before and after a change of seat can be
        // compared without holding on to cards.
        std::map<QString, std::optional<Block::Tag>> out;
        for (const Block* block : view->blockCards())
            out[block->spec().title] = block->spec().tag;
        return out;
    };
    const Block::Tag villain2{u"Villain 2"_s, CastChipPlayer::villain2};
    // Analysis and Range Adjustments work on the range of one seat and carry its tag. Filters and
    // the Board belong to the whole spot and carry none.
    EXPECT_EQ(tags()[u"Analysis"_s], villain2);
    EXPECT_EQ(tags()[u"Range Adjustments"_s], villain2);
    EXPECT_EQ(tags()[u"Filters"_s], std::nullopt);
    EXPECT_EQ(tags()[u"Board"_s], std::nullopt);

    view->selectCast(0);
    runEventLoopTurns();
    EXPECT_EQ(tags()[u"Analysis"_s], (Block::Tag{u"Hero"_s, CastChipPlayer::hero}));
    // A seat number that no one holds falls back to Hero's tag.
    EXPECT_EQ(WorkspaceBlockCards::seatTag(7), (Block::Tag{u"Hero"_s, CastChipPlayer::hero}));
}

TEST_F(WorkspaceViewTest, NextCardMeasuresAnotherVillainAtOnceAndDealsIntoTheFirstEmptySlot)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    EquityLiveModel& live = spot.liveEquity();
    live.setNextCardVillain(1);
    // Starts a first round against villain 1, so there is a round number to compare the next
    // choices with.
    live.request(spot.equityInputs());
    const std::uint64_t round = live.round();
    // Choosing another villain must start a new round by itself, without waiting for some other
    // change to ask for one.
    WorkspaceBlockCards::pickNextCardVillain(spot, 2);
    EXPECT_EQ(live.nextCardVillain(), 2);
    EXPECT_GT(live.round(), round);
    const std::uint64_t picked = live.round();
    // Choosing the villain already set changes nothing, so no second round is spent on it.
    WorkspaceBlockCards::pickNextCardVillain(spot, 2);
    EXPECT_EQ(live.round(), picked);

    // Slot 1 already holds the 7d and is made the explicit target. The deal must pass over that
    // target and fill slot 3, the first empty one, or it would replace a flop card.
    spot.boardSlots().setExplicitTarget(1);
    WorkspaceBlockCards::dealNextCard(spot, card("Kd"));
    EXPECT_EQ(spot.boardSlots().cardStrings(), (BoardSlots::Strings{"Ah", "7d", "2c", "Kd", ""}));
    // The deal goes through the ordinary board change, so one undo step under that name takes it
    // back.
    EXPECT_EQ(spot.undoManager().undoActionName(), u"Board Change"_s);
}

TEST(WorkspaceBlockCards, NextCardSumsUpItsGridAndNothingElse)
{
    EquityCalcInputs flop;
    flop.hero = EquityCalcInputs::Hand{card("Ah"), card("Kh")};
    const std::vector<WeightedCombination> range{{combo("QcQd"), 1.0}};
    flop.villain = EquityCalcInputs::VillainRange{1, ComboWeights::collecting(range)};
    flop.board = {card("Ks"), card("7d"), card("2h")};
    flop.nextCard = EquityCalcInputs::AgainstEquitysVillain{};
    // The same inputs with one board card fewer, so the number of cards is the one thing that can
    // empty the summary at the end.
    EquityCalcInputs twoCards = flop;
    twoCards.board.pop_back();

    NextCardResult run;
    run.now.equity = 52.3;
    run.now.combos = 1;
    // The four jacks share 41.2, so the summary can call them “any J”. The one ace at 54.8 is
    // named with its suit. The 52.3 for the present board is no part of the line.
    run.after = {{card("As"), 54.8}, {card("Js"), 41.2}, {card("Jh"), 41.2}, {card("Jd"), 41.2}, {card("Jc"), 41.2}};
    InlineExecutor executor;
    EquityLiveModel live(
        executor,
        [&](const EquityCalcInputs&, const EquityRunContext&) {
            // Hands back the same run whatever it is asked. An empty summary for the two-card
            // board therefore cannot come from a different result.
            EquityRoundResult result;
            result.nextCard = run;
            return result;
        },
        AnalyticsRecorder{});
    const EquityHeadline::Names names{u"Hero"_s, {{1, u"Villain 1"_s, u"Villain 1"_s}}};
    // Before the first request there is no result, and the summary has to be empty instead of
    // showing figures of zero.
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), QString());
    live.request(flop);
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), u"worst any J 41.2% · best A♠ 54.8%"_s);
    // A next-card grid belongs to a flop or a turn; with two board cards the line must be blank
    // even though the run still carries figures.
    live.request(twoCards);
    EXPECT_EQ(WorkspaceBlockCards::nextCardSummary(live, names), QString());
}

TEST_F(WorkspaceViewTest, TheViewMenusCustomizePanelShowsThePanelInPlaceOfTheBlocksUntilDone)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    const auto view = show(spot);
    post(Command::customizePanel);
    ASSERT_TRUE(view->customizing());
    CustomizePanelView* panel = view->customizePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The panel takes the place of the Board row and the columns. They are hidden and not
    // destroyed, and Done brings them back.
    EXPECT_FALSE(view->blockColumns().isVisible());
    EXPECT_FALSE(view->blockCards()[0]->isVisible());

    // Dragging Notes onto Analysis stores the order; the panel follows it.
    emit panel->row(u"blockNotesVisible"_s)->dragStarted(u"blockNotesVisible"_s);
    CustomizeRow* analysis = panel->row(u"blockAnalysisVisible"_s);
    // The position is given in screen coordinates, so the middle of the row is mapped to global
    // first.
    panel->dragOver(analysis->mapToGlobal(analysis->rect().center()));
    runEventLoopTurns();
    // Notes takes the place of Analysis and pushes it down. Hand stays first in the order although
    // this spot has no Hand block to show.
    EXPECT_EQ(view->cards().orderedKeys().mid(0, 3),
              (QStringList{u"blockHandVisible"_s, u"blockNotesVisible"_s, u"blockAnalysisVisible"_s}));
    EXPECT_EQ(panel->order(), view->cards().orderedKeys());

    QTest::mouseClick(&panel->doneButton(), Qt::LeftButton);
    runEventLoopTurns();
    EXPECT_FALSE(view->customizing());
    EXPECT_EQ(view->customizePanel(), nullptr);
    EXPECT_TRUE(view->blockColumns().isVisible());
    EXPECT_EQ(titlesOf(*view).mid(0, 3), (QStringList{u"Board"_s, u"Notes"_s, u"Analysis"_s}));

    // Another tab in front: the command leaves this page alone.
    tabs->setActiveID(std::nullopt);
    post(Command::customizePanel);
    EXPECT_FALSE(view->customizing());
}

TEST_F(WorkspaceViewTest, TypingInTheNotesBlockEditsTheSpotAndTheTextOutlivesItsTab)
{
    ASSERT_TRUE(seedSample());
    // Fetches the notes view through the block's key, so it serves both the first page and the one
    // opened later. It gives null when the block is missing or holds something else.
    const auto notesOf = [](WorkspaceView& view) {
        auto* card = qobject_cast<Block*>(view.blockColumns().block(u"blockNotesVisible"_s));
        return card ? qobject_cast<NotesBlockView*>(card->content()) : nullptr;
    };
    tabs->open(sampleSpotID);
    SpotSession* spot = tabs->activeSession();
    ASSERT_NE(spot, nullptr);
    auto view = show(*spot);
    NotesBlockView* notes = notesOf(*view);
    ASSERT_NE(notes, nullptr);
    // The sample text is passed with its length, so the conversion does not depend on a
    // terminating zero.
    const QString sample = QString::fromUtf8(SampleSpot::notes.data(), qsizetype(SampleSpot::notes.size()));
    EXPECT_EQ(notes->editor().toPlainText(), sample);
    // Last in its column, the block fills the foot of it.
    ASSERT_NE(view->blockColumns().plan().notesFill, std::nullopt);
    EXPECT_TRUE(notes->fills());
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1. The editor must end 12 above the foot of its card.
    EXPECT_EQ(notes->geometry().bottom() + 1, notes->parentWidget()->height() - 12);

    runEventLoopTurns();
    // Cleared after the page has settled, so the flag found set later can only come from the
    // typing.
    spot->setHasUnwrittenEdit(false);
    QWidget* editor = notes->editor().viewport();
    QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(20, 8));
    // Control and End put the cursor behind the last character. The click alone would leave it
    // inside the text, and the new line would land there.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, u"- he folds"_s);
    runEventLoopTurns();
    const QString edited = sample + u"\n- he folds"_s;
    EXPECT_EQ(spot->notes(), edited);
    EXPECT_TRUE(spot->hasUnwrittenEdit());

    // The view works on the session, so it has to go before the tab is closed.
    view.reset();
    tabs->close(*spot, true);
    runEventLoopTurns();
    // This makes a new session from the stored record, so finding the edited text shows that
    // closing the tab did not lose it.
    tabs->open(sampleSpotID);
    ASSERT_NE(tabs->activeSession(), nullptr);
    const auto reopened = show(*tabs->activeSession());
    ASSERT_NE(notesOf(*reopened), nullptr);
    EXPECT_EQ(notesOf(*reopened)->editor().toPlainText(), edited);
}

TEST_F(WorkspaceViewTest, TheGroupsBlockShowsTheSelectedSeatsGroupsWithItsTool)
{
    SpotSession& spot = newSpot({}, 1);
    const auto view = show(spot);
    // The block is looked up by its key at each use, so the checks read its state after the latest
    // change.
    const auto groupsBlock = [&view] {
        return qobject_cast<Block*>(view->blockColumns().block(u"blockGroupsVisible"_s));
    };
    ASSERT_NE(groupsBlock(), nullptr);
    // Folded at first; Group Range on the villain's grid opens it on the new card, with the
    // tool beside the title.
    EXPECT_TRUE(groupsBlock()->spec().isFolded);
    // Grouping from the grid takes the block settings as well, since it has to unfold the Groups
    // block for the new card to be seen.
    MatrixCellMenu::groupRange(spot.activeModel(), {26, 39}, blocks);
    runEventLoopTurns();
    auto* groups = qobject_cast<GroupsBlockView*>(groupsBlock()->content());
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->cards().size(), 1);
    EXPECT_TRUE(groups->cards().front()->line().isOpen);
    EXPECT_NE(groups->cards().front()->suitEditor(), nullptr);
    auto* tool = qobject_cast<GroupOptionsTool*>(groupsBlock()->tool());
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->isHidden());
    // The block must have grown round the open card; a height kept from the folded state would cut
    // it off.
    EXPECT_GT(groupsBlock()->height(), groups->cards().front()->height());

    // The chips follow the deck the settings store.
    QTest::mouseClick(groups->cards().front()->suitEditor()->chip(Suit::diamonds), Qt::LeftButton);
    defaults->setString(u"cardColorMode"_s, u"fourColor"_s);
    // No turn of the event loop is run here: the chip has to follow the stored deck as soon as the
    // setting changes.
    EXPECT_EQ(groups->cards().front()->suitEditor()->chip(Suit::diamonds)->ink(), Palette::suitBlue);

    // Another seat: the block follows its model, which has no groups.
    spot.setActiveCast(0);
    runEventLoopTurns();
    // Fetched again and not reused, since the content now has to show the other seat's model.
    auto* heroGroups = qobject_cast<GroupsBlockView*>(groupsBlock()->content());
    ASSERT_NE(heroGroups, nullptr);
    EXPECT_TRUE(heroGroups->cards().isEmpty());
}

TEST_F(WorkspaceViewTest, TheFoldedAnalysisLineReadsTheCombosAndTheMadeHandsShare)
{
    // Folded before the page is built, so the figures are computed for a block that shows nothing
    // but its title line.
    blocks.setFolded(u"blockAnalysisVisible"_s, true);
    SpotSession& spot = newSpot({"Ah", "7d", "2c"}, 1);
    const auto view = show(spot);
    // The analysis waits for a pause before it runs. Ending the pause and then running the event
    // loop is what puts the figures in the line.
    wait.elapse();
    runEventLoopTurns();
    const auto* analysis = qobject_cast<Block*>(view->blockColumns().block(u"blockAnalysisVisible"_s));
    ASSERT_NE(analysis, nullptr);
    const QString line = analysis->spec().summary;
    // Compared with the shared source of the figures and not with fixed numbers. The checks below
    // then hold the form: two parts joined by a dot, ending in “made hands”.
    EXPECT_EQ(line, AnalysisTotals::madeFigures(spot));
    EXPECT_TRUE(line.contains(u" · "_s) && line.endsWith(u" made hands"_s)) << line.toStdString();
    EXPECT_EQ(analysis->spec().tag, (Block::Tag{u"Villain 1"_s, CastChipPlayer::villain1}));
}

TEST_F(WorkspaceViewTest, TheEquityAndNextCardPagesAreHandedTheSpotsSeatsAndHooks)
{
    SpotSession& spot = newSpot({"Ah", "7d", "2c"});
    spot.setDeadCards({"Qs", "zz"});
    const auto view = show(spot);
    const auto* equityBlock = qobject_cast<Block*>(view->blockColumns().block(u"blockEquityVisible"_s));
    ASSERT_NE(equityBlock, nullptr);
    const auto* equity = equityBlock->content()->findChild<EquityView*>();
    ASSERT_NE(equity, nullptr);
    const EquityView::Inputs& given = equity->inputs();
    // The addresses are compared: the page must work on the spot's own live model, as a copy would
    // miss its later rounds.
    EXPECT_EQ(&given.live, &spot.liveEquity());
    EXPECT_EQ(given.heroLabel, u"Hero"_s);
    // The unreadable dead card is left out.
    EXPECT_EQ(given.deadCards, (std::vector<Card>{card("Qs")}));
    EXPECT_EQ(given.replayPlan(), std::nullopt);
    EXPECT_EQ(given.playedHand, std::nullopt);
    // A new spot here has two villains. The list counts from 0 and the slots from 1, so entry 1 is
    // slot 2.
    ASSERT_EQ(given.villains.size(), 2u);
    EXPECT_EQ(given.villains[1].slot, 2);
    EXPECT_EQ(given.villains[1].name, u"Villain 2"_s);
    EXPECT_EQ(given.villains[1].color, Palette::villain2);
    // Villain 1 holds QQ and JJ of hearts and spades; the dead queen takes QsQh.
    EXPECT_EQ(given.villains[0].combos.size(), 1u);

    const auto* nextBlock = qobject_cast<Block*>(view->blockColumns().block(u"blockNextCardVisible"_s));
    auto* next = qobject_cast<NextCardView*>(nextBlock->content());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->inputs().names, view->castLabels());
    EXPECT_EQ(next->inputs().villainColor(3), Palette::villain3);
    // There is a colour for villain 3 but none for a fourth, which falls back to the accent
    // colour.
    EXPECT_EQ(next->inputs().villainColor(4), Palette::accent);
    const std::uint64_t round = spot.liveEquity().round();
    // Calls the hook the page was given. It has to reach the spot's live model, set the villain
    // and start a new round.
    next->inputs().onPickVillain(2);
    EXPECT_EQ(spot.liveEquity().nextCardVillain(), 2);
    EXPECT_GT(spot.liveEquity().round(), round);
    // The deal fills the first empty slot, even with the river chosen as the target.
    spot.boardSlots().setExplicitTarget(4);
    next->inputs().onDeal(card("Kd"));
    // Slot 3 is the turn and was empty, so the card goes there. The river in slot 4 stays empty
    // although it was the chosen target.
    EXPECT_EQ(spot.boardSlots().cardStrings()[3], "Kd");
    EXPECT_EQ(spot.boardSlots().cardStrings()[4], "");

    // A villain who joins reaches the picker.
    spot.setVillainsPresent({true, true, true});
    runEventLoopTurns();
    // The same view is read as before: a change of cast must update the inputs of the page already
    // shown.
    EXPECT_EQ(next->inputs().names, view->castLabels());
    EXPECT_EQ(next->inputs().names.villains.size(), 3u);
}

TEST_F(WorkspaceViewTest, BlockMovesStoreTheOrderAtOnceAndEveryOpenWorkspaceFollows)
{
    SpotSession& front = newSpot();
    SpotSession& back = newSpot();
    // Kept alive behind the front page, so the test can see whether a page in the background takes
    // over an order it did not change.
    const auto hidden = show(back);
    tabs->setActiveID(front.id());
    const auto view = show(front);
    WorkspaceBlockCards& cards = view->cards();
    const QStringList start = cards.orderedKeys();
    ASSERT_EQ(start.mid(0, 3),
              (QStringList{u"blockHandVisible"_s, u"blockAnalysisVisible"_s, u"blockFiltersVisible"_s}));

    // Nowhere to go: nothing is written.
    cards.move(start.front(), -1);
    cards.move(start.back(), +1);
    EXPECT_FALSE(defaults->contains(Blocks::orderKey));

    post(Command::customizePanel);
    CustomizePanelView* panel = view->customizePanel();
    ASSERT_NE(panel, nullptr);
    // A real drag on a row's handle straight onto another row.
    const auto drag = [&](const QString& from, const QString& onto) {
        CustomizeRow* source = panel->row(from);
        CustomizeRow* target = panel->row(onto);
        ASSERT_TRUE(source && target);
        QTest::mousePress(source, Qt::LeftButton, {}, source->handle().geometry().center());
        // The pressed row goes on receiving the mouse events, so the middle of the target is
        // mapped to the screen and back into the source row's coordinates.
        QTest::mouseMove(source, source->mapFromGlobal(target->mapToGlobal(target->rect().center())));
        QTest::mouseRelease(source, Qt::LeftButton, {},
                            source->mapFromGlobal(target->mapToGlobal(target->rect().center())));
        runEventLoopTurns();
    };
    struct Case {
        QString dragged;
        QString onto;
        QStringList firstThree;
    };
    // The second case starts from the first one's result. Dragged up from third to first, Filters
    // lands before its target. It is then dragged down onto Analysis, which is now third, lands
    // behind it, and so restores the starting order.
    for (const Case& c : {Case{start[2], start[0], {start[2], start[0], start[1]}},
                          Case{start[2], start[1], {start[0], start[1], start[2]}}}) {
        SCOPED_TRACE(c.dragged.toStdString() + " onto " + c.onto.toStdString());
        drag(c.dragged, c.onto);
        EXPECT_EQ(cards.orderedKeys().mid(0, 3), c.firstThree);
        // The stored text is parsed back, so the order that would be read next time is checked as
        // well as the one in memory.
        EXPECT_EQ(Blocks::movableKeys(defaults->string(Blocks::orderKey).value_or(QString())), cards.orderedKeys());
        EXPECT_EQ(panel->order(), cards.orderedKeys());
    }
    QTest::mouseClick(&panel->doneButton(), Qt::LeftButton);
    runEventLoopTurns();

    // The order is the app's: the other tab's page shows it once in front.
    cards.move(start[0], +1);
    tabs->setActiveID(back.id());
    runEventLoopTurns();
    // Hand has moved down one place, which gives Analysis, Hand, Filters. The back page has no
    // played hand, so it shows Analysis and Filters next to each other.
    EXPECT_EQ(hidden->cards().orderedKeys(), cards.orderedKeys());
    EXPECT_EQ(titlesOf(*hidden).mid(0, 3), (QStringList{u"Board"_s, u"Analysis"_s, u"Filters"_s}));
}

TEST_F(WorkspaceViewTest, NamesTheSeatsForTheEquityAndNextCardBlocks)
{
    ASSERT_TRUE(seedSample());
    using Villain = EquityHeadline::Villain;
    struct Case {
        const char* name;
        // Run inside the loop just before its page is shown, so that the spot of each case is the
        // one in front when its names are read.
        std::function<SpotSession&()> open;
        QString hero;
        std::vector<Villain> villains;
    };
    const std::shared_ptr<SpotModel> played = storedSpot("Played");
    const Case cases[] = {
        {"villains 1 and 3",
         [&]() -> SpotSession& {
             SpotSession& spot = newSpot();
             // Leaves a gap on purpose: villain 3 must keep the number 3 and not move up to 2 when
             // villain 2 is absent.
             spot.setVillainsPresent({true, false, true});
             return spot;
         },
         u"Hero"_s,
         {{1, u"Villain 1"_s, u"Villain 1"_s}, {3, u"Villain 3"_s, u"Villain 3"_s}}},
        {"the sample spot",
         [&]() -> SpotSession& {
             tabs->open(sampleSpotID);
             // The sample's hand seats Hero and one villain. Villain 2 has no place in it and so
             // keeps a plain name without a position.
             tabs->activeSession()->setVillainsPresent({true, true, false});
             return *tabs->activeSession();
         },
         u"Hero · BB"_s,
         {{1, u"Villain 1"_s, u"Villain 1 · BTN"_s}, {2, u"Villain 2"_s, u"Villain 2"_s}}},
        {"a played hand with an alias on seat 2 and nobody on seat 3",
         [&]() -> SpotSession& {
             SpotSession& spot = openPlayedHand(*tabs, *store, *played);
             PlayerAliases::setPlayerAlias("Tight Di", "Di", "T77", *store);
             // A third villain joins although the hand has nobody for that seat, so the list mixes
             // a position, an alias and a bare name.
             spot.setVillainsPresent({true, true, true});
             return spot;
         },
         u"Hero · BB"_s,
         {{1, u"Villain 1"_s, u"Villain 1 · BTN"_s},
          {2, u"Villain 2"_s, u"Villain 2 · Tight Di"_s},
          {3, u"Villain 3"_s, u"Villain 3"_s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto view = show(c.open());
        runEventLoopTurns();
        const EquityHeadline::Names names = view->castLabels();
        EXPECT_EQ(names.hero, c.hero);
        EXPECT_EQ(names.villains, c.villains);
        // The equity block's villains are built separately from the names, so their slots and
        // labels are checked against the same expectation. A mismatch would put one villain's
        // figures under another's name.
        std::vector<int> seats;
        std::vector<QString> labels;
        for (const EquityVillain& villain : view->equityVillains()) {
            seats.push_back(villain.slot);
            labels.push_back(villain.label);
        }
        std::vector<int> expectedSlots;
        std::vector<QString> expectedLabels;
        for (const Villain& villain : c.villains) {
            expectedSlots.push_back(villain.slot);
            expectedLabels.push_back(villain.label);
        }
        EXPECT_EQ(seats, expectedSlots);
        EXPECT_EQ(labels, expectedLabels);
    }
}

TEST_F(WorkspaceViewTest, TheEquityVillainsLoseOnlyTheDeadCardsCombinations)
{
    SpotSession& spot = newSpot();
    const auto view = show(spot);
    // The combinations the equity block would measure for one villain; the list is empty when that
    // villain is not in the spot.
    const auto combosOf = [&](int villain) {
        std::vector<WeightedCombination> combos;
        for (const EquityVillain& seat : view->equityVillains())
            if (seat.slot == villain)
                combos = seat.combos;
        return combos;
    };
    // The same seat's whole range read from its model, before any card is taken out, as the
    // measure for the lists above.
    const auto composed = [&](int villain) {
        std::vector<WeightedCombination> combos;
        spot.seatModel(villain)->composed().forEach(
            [&combos](const HandCombo& combo, double weight) { combos.emplace_back(combo, weight); });
        return combos;
    };
    EXPECT_EQ(combosOf(1), composed(1));
    EXPECT_EQ(combosOf(2), composed(2));

    // The jack of spades takes JsJh from villain 1 and touches nothing of villain 2's.
    spot.setDeadCards({"Js"});
    // Of the two pairs in villain 1's range, QsQh is left at its full weight. The change is seen
    // without an event loop turn, as the villains are read again at each call.
    EXPECT_EQ(combosOf(1), (std::vector<WeightedCombination>{{combo("QsQh"), 1.0}}));
    EXPECT_EQ(combosOf(2), composed(2));
}

TEST_F(WorkspaceViewTest, ADeadCardPickedInItsBlockLeavesTheSampleAnalysisLower)
{
    // Dead Cards starts hidden and Filters folded, so both are set before the page is built;
    // otherwise there would be no slot to click and no Filters content to find.
    blocks.setVisible(u"blockDeadVisible"_s, true);
    blocks.setFolded(u"blockFiltersVisible"_s, false);
    const auto sample = sampleInFront();
    sample->setActiveCast(1);
    WorkspaceView view(*sample, analyzingServices());
    view.resize(1240, 760);
    view.show();
    const SpotAnalysisTree tree(*sample, *defaults);
    const auto countLine = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        return tree.tree().countLine ? QString(tree.tree().countLine->figure).remove(u',').toDouble() : -1.0;
    };
    // Villain 1's aces that neither the board A♠ 7♦ 2♣ nor a dead card blocks.
    const auto liveAces = [&] {
        int aces = 0;
        for (const auto& [held, weight] : sample->liveCombos(1))
            aces += held.card1().rank() == Rank::ace && held.card2().rank() == Rank::ace &&
                    (held.mask() & sample->blockedCards()) == 0;
        return aces;
    };
    const double before = countLine();
    ASSERT_GT(before, 0);
    // The board holds the A♠, which leaves three aces and so three pairs of them. Once the A♥ is
    // dead, two aces make just one pair.
    ASSERT_EQ(liveAces(), 3);
    // The weight of villain 1's live combinations that hold the A♥: AA's two and every other
    // ace-heart hand of the range.
    const Card heart = *Card::from("Ah");
    // Summed up before the click, because afterwards the A♥ is blocked and none of these
    // combinations would pass the test below.
    double heartWeight = 0;
    for (const auto& [held, weight] : sample->liveCombos(1))
        if ((held.mask() & sample->blockedCards()) == 0 && (held.mask() & heart.mask()) != 0)
            heartWeight += weight;
    // The pairs of aces add at most 2, so more than that shows that other hands with the A♥ are
    // counted in the sum too.
    ASSERT_GT(heartWeight, 2);

    auto* card = qobject_cast<Block*>(view.blockColumns().block(u"blockDeadVisible"_s));
    ASSERT_NE(card, nullptr);
    auto* dead = qobject_cast<DeadCardsBlockView*>(card->content());
    ASSERT_NE(dead, nullptr);
    CardSlotChip* empty = dead->emptySlot();
    ASSERT_NE(empty, nullptr);
    QTest::mouseClick(empty, Qt::LeftButton, {}, empty->cardRect().center().toPoint());
    runEventLoopTurns();
    ASSERT_TRUE(dead->pickerAnchor()->panel().isShown());
    CardPickerGrid* grid = dead->picker()->grid();
    // Clicks the cell that the grid itself gives for the A♥, so the test does not rely on how the
    // cards are laid out.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(CardPickerGrid::indexOf(heart)).center().toPoint());
    EXPECT_EQ(sample->deadCards(), std::vector<std::string>{"Ah"});
    EXPECT_EQ(liveAces(), 1);
    // The figure on show is a whole number while the weights need not be, so the expected count is
    // rounded in the same way.
    EXPECT_DOUBLE_EQ(countLine(), std::round(before - heartWeight));

    auto* filters = qobject_cast<Block*>(view.blockColumns().block(u"blockFiltersVisible"_s));
    ASSERT_NE(filters, nullptr);
    EXPECT_NE(qobject_cast<FiltersBlockView*>(filters->content()), nullptr);
}

TEST_F(WorkspaceViewTest, TheAnalysisBlockPaintsTheEditedRangeAndItsRowsFilterTheGrid)
{
    const auto sample = SampleSpot::make(executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
    sample->setActiveCast(1);
    tabs->setActiveID(sample->id());
    defaults->setString(u"analysisOpenedIDs"_s, u"p.trips"_s);
    // Hero holds J♥ J♦ on the Equity block when it shows.
    sample->openEquitySides(std::nullopt, SampleSpot::heroHand);
    WorkspaceView view(*sample, analyzingServices());
    view.resize(1240, 760);
    view.show();
    EquityLiveModel& live = sample->liveEquity();
    // The pipeline's pause, then Hero's round once it lands on the pool.
    const auto settle = [&] {
        runEventLoopTurns();
        wait.elapse();
        runEventLoopTurns();
        // Waits only when no result is there or a round is still running. The signal for a
        // finished round has already gone by, and waiting for it would use up the whole 20
        // seconds.
        if (!live.result() || live.isRoundPending()) {
            QSignalSpy landed(&live, &EquityLiveModel::resultChanged);
            landed.wait(20000);
        }
        runEventLoopTurns();
    };
    settle();
    auto* stats = view.findChild<StatsView*>();
    ASSERT_TRUE(stats);
    ASSERT_TRUE(stats->isVisible());
    // Finds the row anew at each call, since the rows change with the analysis; -1 stands for a
    // missing row.
    const auto setCount = [&] {
        const StatsView::Row* set = stats->row(u"Set"_s);
        return set ? set->spec.combos : -1.0;
    };
    // The board is A♠ 7♦ 2♣. The pairs of aces, sevens and twos each have three combinations left,
    // which makes 9 sets.
    EXPECT_DOUBLE_EQ(setCount(), 9);
    ASSERT_TRUE(live.result() && live.result()->headline);
    const double equityBefore = live.result()->headline->equity;

    MatrixView& grid = view.grid();
    // Cell 0,0 is the pair of aces. Clicking it takes the pair out of the range, so the sets fall
    // from 9 to 6 and Hero's jacks gain equity.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.geometry().cellRect(0, 0).center().toPoint());
    settle();
    EXPECT_DOUBLE_EQ(setCount(), 6);
    ASSERT_TRUE(live.result() && live.result()->headline);
    EXPECT_GT(live.result()->headline->equity, equityBefore);

    // Keeping the Set row ghosts every cell of the range that holds no set.
    const StatsView::Row* set = stats->row(u"Set"_s);
    ASSERT_TRUE(set);
    QTest::mouseClick(stats, Qt::LeftButton, {}, set->rect.center().toPoint());
    // The row's key is read before settle(), and the row is looked up again after it, because the
    // pointer may not outlast new results.
    EXPECT_EQ(sample->activeFilters().mode(*set->click.key), StatFilterMode::keep);
    settle();
    EXPECT_EQ(stats->row(u"Set"_s)->spec.filter, StatFilterMode::keep);
    MatrixModel& villain = *sample->seatModel(1);
    int ghosts = 0;
    for (int r = 0; r < 13; ++r) {
        for (int c = 0; c < 13; ++c) {
            // Cells outside the range have nothing to filter. The aces taken out above are passed
            // over here too.
            if (!(villain.cellState(r, c).mean > 0))
                continue;
            // Rows and columns run from the ace at 0 down to the two at 12, so 7 and 12 on the
            // diagonal are the sevens and the twos, the two pairs that still make a set.
            const bool pairWithSet = r == c && (r == 7 || r == 12);
            const std::optional<GridCell::FilterLook>& look = grid.cellSpec(r, c).filter;
            if (pairWithSet) {
                EXPECT_FALSE(look && look->kind == GridCell::FilterLook::Kind::ghost) << r << "," << c;
            } else {
                EXPECT_TRUE(look && look->kind == GridCell::FilterLook::Kind::ghost) << r << "," << c;
                ++ghosts;
            }
        }
    }
    // Makes sure the loop met a real range; with few cells in it, the checks inside would have
    // shown little.
    EXPECT_GT(ghosts, 10);

    // The block with its fold button among its tools, as the road leaves it.
    auto* block = view.findChild<QWidget*>(u"blockAnalysisVisible"_s);
    ASSERT_TRUE(block);
    auto* foldAll = block->findChild<QWidget*>(u"analysis-fold-button"_s);
    ASSERT_TRUE(foldAll);
    EXPECT_TRUE(foldAll->isVisible());
    EXPECT_EQ(foldAll->accessibleName(), u"Collapse all rows"_s);
    const QDir renders(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(renders.mkpath(u"."_s));
    EXPECT_TRUE(block->grab().save(renders.filePath(u"workspace-analysis-block-sample.png"_s)));
}

TEST_F(WorkspaceViewTest, TheAnalysisGearTurnsTheSampleSpotsBoardPlaysOffForThatSpotOnly)
{
    defaults->setBoolean(u"analysisBoardPlays"_s, true);
    const auto sample = sampleInFront();
    WorkspaceView view(*sample, analyzingServices());
    view.resize(1240, 760);
    view.show();
    // The section settings the pipeline asks for, with board plays on or off.
    const auto sectionsWith = [&](bool boardPlays) {
        runEventLoopTurns();
        AnalysisCatalog::SectionSettings settings =
            AnalysisSettingsReader(*defaults, SpotOverrideLayer::lookup(sample.get()))
                .sectionSettings(sample->analyzer()->concreteBoard());
        settings.boardPlays = boardPlays;
        return AnalysisCatalog::sectionKeyMap(settings);
    };
    // If the flag made no difference to the map on this board, the comparison after the click
    // would pass without proving anything.
    ASSERT_NE(sectionsWith(true), sectionsWith(false));
    EXPECT_EQ(view.pipelineHost().sectionKeyMap(), sectionsWith(true));

    auto* gear = view.findChild<SpotAnalysisGear*>(u"spot-analysis-gear"_s);
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton);
    runEventLoopTurns();
    ASSERT_TRUE(gear->popup());
    auto* toggle = qobject_cast<MacToggle*>(gear->popup()->row("analysisBoardPlays")->control());
    ASSERT_NE(toggle, nullptr);
    // Cleared just before the click, so the flag seen afterwards comes from the toggle.
    sample->setHasUnwrittenEdit(false);
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->indicatorRect().center().toPoint());
    // The choice is kept on the spot as text under the setting's own name, and it counts as an
    // edit still to be written.
    EXPECT_EQ(sample->analysisOverrides(), (SpotOverrides{{"analysisBoardPlays", "false"}}));
    EXPECT_TRUE(sample->hasUnwrittenEdit());
    EXPECT_EQ(view.pipelineHost().sectionKeyMap(), sectionsWith(false));
    // The shared setting must keep its true, or the gear on one spot would change the analysis of
    // the others.
    EXPECT_EQ(defaults->boolean(u"analysisBoardPlays"_s), true);
}

} // namespace corvane::workspaceviewtest
