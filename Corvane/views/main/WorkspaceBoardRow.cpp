/*
 * Builds the Board block's card and brings it up to date with the spot. make() hands the Block a
 * builder that creates the editor and the cursor note in one row, so neither exists while the card
 * is folded; refresh() looks them up in the block's content each time and skips what it doesn't
 * find. The ghost cards are worked out from the played hand, the picker's colours from the live
 * equity through nextCard(). The functions are static and keep no state of their own between
 * calls.
 */
#include "Corvane/views/main/WorkspaceBoardRow.h"

#include "Corvane/analysis/WorkspaceBlocks.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/poker/BoardSelectorView.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/BlockSummaryLines.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/hands/BoardCursorNote.h"

#include <QHBoxLayout>
#include <QPointer>

#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

const QString WorkspaceBoardRow::colorsKey = u"boardPickerColorByEquity"_s;

Block* WorkspaceBoardRow::make(Context context, QWidget* parent)
{
    BlockVisibility& visibility = context.blocks;
    const Blocks::Entry* entry = Blocks::entry(Blocks::boardKey);
    // Without an entry for the board key, the key itself serves as the title.
    const QString title = entry ? entry->title : Blocks::boardKey;
    // The Board stays on top: its menu moves nothing.
    const BlockMenu menu{title, {}, {}, Block::hideFlag(visibility, Blocks::boardKey), context.customize, false};
    // The context is captured by value because the builder can run after make() has returned. The
    // session, preferences, theme and settings it refers to must outlive the card.
    const auto build = [context]() -> QWidget* {
        SpotSession& session = context.session;
        Preferences& defaults = context.defaults;
        // The Next Card callback watches the live equity through a QPointer and gives an empty
        // model once that object is gone. The colour switch reads as on while no value is stored.
        auto* view = new BoardSelectorView(
            {
                .board = session.boardSlots(),
                .cards = session,
                .analyzer = session.analyzer(),
                .nextCard = [live = QPointer<EquityLiveModel>(&session.liveEquity()), names = context.names]()
                    -> NextCardModel { return live ? nextCard(*live, names()) : NextCardModel{}; },
                .colorsOn = Binding<bool>{[&defaults] { return defaults.boolean(colorsKey).value_or(true); },
                                          [&defaults](const bool& on) { defaults.setBoolean(colorsKey, on); }},
            },
            context.theme, context.settings);
        view->setGhostPlan(ghostPlan(context.playedHand()));
        // With the view as the connection's context, deleting the view ends the connection, even
        // though the live equity lives on.
        QObject::connect(&session.liveEquity(), &EquityLiveModel::resultChanged, view,
                         [view] { view->nextCardChanged(); });
        QObject::connect(view, &BoardSelectorView::replayCursorRequested, view,
                         [move = context.setReplayCursor](HHStreet street) {
                             // The callback may be empty; a click on a ghost then moves nothing.
                             if (move)
                                 move(street);
                         });
        // The board with the replay cursor's note beside it.
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view, 1);
        auto* note = new BoardCursorNote(context.theme, row);
        note->setContent(context.playedHand());
        layout->addWidget(note, 0, Qt::AlignTop);
        return row;
    };
    auto* board = new Block(title, boardSummaryLine(context.session.boardSlots().cardStrings()), std::nullopt,
                            Block::foldedFlag(visibility, Blocks::boardKey),
                            Block::hideFlag(visibility, Blocks::boardKey), menu, build, context.theme, parent);
    board->setAccessibleName(title);
    board->setObjectName(Blocks::boardKey);
    return board;
}

void WorkspaceBoardRow::refresh(Block& board, const BoardSlots& cards, const std::optional<HandBlockContent>& hand)
{
    // Set for an open card too, so that the line is current when the card is folded.
    board.setSummary(boardSummaryLine(cards.cardStrings()));
    board.refresh();
    // The ghosts are set only when the plan differs, which leaves the view alone on a refresh that
    // brings nothing new; the note gets its content every time.
    if (BoardSelectorView* view = selector(board))
        if (std::optional<BoardGhosts::Plan> plan = ghostPlan(hand); plan != view->ghostPlan())
            view->setGhostPlan(plan);
    if (BoardCursorNote* note = cursorNote(board))
        note->setContent(hand);
}

BoardCursorNote* WorkspaceBoardRow::cursorNote(const Block& board)
{
    return board.content() ? board.content()->findChild<BoardCursorNote*>() : nullptr;
}

BoardSelectorView* WorkspaceBoardRow::selector(const Block& board)
{
    // The content is the row around the editor, not the editor itself, hence the search among its
    // children.
    return board.content() ? board.content()->findChild<BoardSelectorView*>() : nullptr;
}

std::optional<BoardGhosts::Plan> WorkspaceBoardRow::ghostPlan(const std::optional<HandBlockContent>& hand)
{
    return BoardCursorNote::ghostPlan(hand);
}

NextCardModel WorkspaceBoardRow::nextCard(const EquityLiveModel& live, const EquityHeadline::Names& names)
{
    std::vector<NextCard::Villain> villains;
    for (const EquityHeadline::Villain& villain : names.villains)
        villains.push_back({villain.slot, villain.label});
    const NextCard::LiveState state{live.inputs(), live.resultInputs(), live.result(), live.nextCardVillain()};
    // The matchup callback owns a copy of the villains, so it doesn't depend on how long the
    // caller's names live.
    return NextCard::make(state, villains,
                          [villains = names.villains](const EquityCalcInputs& inputs, std::optional<int> slot) {
                              return EquityHeadline::matchup(inputs, EquityHeadline::villainAt(villains, slot));
                          });
}

} // namespace corvane
