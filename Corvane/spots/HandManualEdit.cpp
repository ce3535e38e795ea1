/*
 * Applies hand edits to the replay of a stored spot: board changes, shown cards, and the picker's
 * prompt and used cards. An edit copies the replay into a plan, derives a changed plan, and
 * attaches that to the spot before refreshing the store. Each edit first passes the editableSpot
 * check and does nothing if it fails. Shown-card changes also register an undo step, which runs
 * through the same setShown path.
 */
#include "Corvane/spots/HandManualEdit.h"

#include "Corvane/app/UndoManager.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"

#include <QPointer>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace corvane::HandManualEdit {

namespace {

// The session's stored spot when its hand may be edited.
std::shared_ptr<SpotModel> editableSpot(const SpotSession& session, SpotStore& store)
{
    const std::optional<Uuid> id = session.spotID();
    if (!id)
        return nullptr;
    std::shared_ptr<SpotModel> spot = store.spotModel(*id);
    if (!spot || !canEdit(*spot))
        return nullptr;
    return spot;
}

std::vector<std::string> fullBoard(const SpotReplayStore::Plan& plan)
{
    // The last street's slice is taken as the whole board, which relies on each slice holding the
    // cards of the earlier streets as well.
    return plan.streets.empty() ? std::vector<std::string>{} : plan.streets.back().boardSlice;
}

void addCards(CardMask& mask, const std::vector<std::string>& texts)
{
    // Text that is not a readable card, such as an empty slot, adds nothing to the mask.
    for (const std::string& text : texts)
        if (const std::optional<Card> card = Card::from(text))
            mask |= card->mask();
}

} // namespace

bool canEdit(const SpotModel& spot)
{
    // Imported hands are excluded by their provenance, so only a hand with a replay and no import
    // data can change. Callers rely on this check before they dereference replay().
    return !spot.isDeleted() && spot.modelContext() != nullptr && spot.replay() && !spot.importMeta();
}

bool willEditBoard(SpotSession& session, SpotStore& store)
{
    const std::shared_ptr<SpotModel> spot = editableSpot(session, store);
    if (!spot)
        return false;
    // This refusal comes before any change, so the cursor and the board slots stay as they were.
    if (SpotReplayStore::streetIndex(spot->replay()->cursorStreetRaw()) > 3)
        return false;
    const SpotReplayStore::Plan plan = SpotReplayStore::plan(*spot->replay());
    // The spot is looked up afresh before it is changed, so the edit checks hold for the very
    // object written to. The plan is a separate value and remains usable.
    const std::shared_ptr<SpotModel> again = editableSpot(session, store);
    if (!again)
        return false;
    SpotReplay& replay = *again->replay();
    // The cursor is reset to an empty street and action -1; when it is already there, nothing is
    // persisted.
    if (!replay.cursorStreetRaw().empty() || replay.cursorAction() != -1) {
        replay.setCursorStreetRaw("");
        replay.setCursorAction(-1);
        store.persist("set replay cursor");
    }
    // A hand without streets has no board to bring back: the slots keep the user's cards.
    if (!plan.streets.empty()) {
        session.boardSlots().setBoard(fullBoard(plan));
        session.boardSlots().pushToAnalyzer();
    }
    return true;
}

bool boardEdited(const BoardSlots::Strings& board, SpotSession& session, SpotStore& store)
{
    const std::shared_ptr<SpotModel> spot = editableSpot(session, store);
    if (!spot)
        return false;
    const SpotReplayStore::Plan plan = SpotReplayStore::plan(*spot->replay());
    // While the hand is being entered, a street whose slots are filled here is dealt.
    const SpotReplayStore::Plan edited =
        session.handEntryOpen() ? HandEntryEngine::dealtWhenFilled(HandEntryEngine::withBoard(plan, board), board)
                                : HandEntryEngine::withBoard(plan, board);
    // An edit that leaves the plan equal ends here, without a write or a refresh.
    if (edited == plan)
        return false;
    const std::shared_ptr<SpotModel> again = editableSpot(session, store);
    if (!again)
        return false;
    SpotReplayStore::attach(edited, *again, store, true);
    store.refresh();
    return true;
}

std::string prompt(const Target& target, const SpotReplayStore::Plan& plan)
{
    if (const auto* shown = std::get_if<ShownCard>(&target)) {
        const std::map<std::string, std::string> names = HandBlockDisplay::displayNames(plan, {}, "");
        const auto found = names.find(shown->playerID);
        return (found != names.end() ? found->second : shown->playerID) + " shows";
    }
    const int slot = std::get<BoardSlot>(target).slot;
    // Slots 0 to 2 are the flop, 3 the turn, and anything higher the river.
    return std::string("Deal the ") + (slot < 3 ? "flop" : slot == 3 ? "turn" : "river");
}

CardMask usedCards(const SpotReplayStore::Plan& plan, const SpotSession& session)
{
    // The sources are merged as a mask, so a card found both in a player's hole cards and in the
    // shown cards counts once.
    CardMask used = session.boardSlots().knownCards();
    addCards(used, session.deadCards());
    for (const SpotReplayStore::PlayerPlan& player : plan.players) {
        addCards(used, player.holeCards);
        addCards(used, player.shownCards);
    }
    return used;
}

void apply(Card card, const Target& target, const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store)
{
    const std::string code = card.description();
    if (const auto* shown = std::get_if<ShownCard>(&target)) {
        const std::optional<ShownStep> current = step(shown->playerID, plan);
        std::vector<std::string> cards = current ? current->shown : std::vector<std::string>{};
        // A negative index is treated as 0 before the conversion, which would otherwise make it a
        // huge position.
        const auto index = std::size_t(std::max(0, shown->index));
        if (cards.size() <= index)
            cards.resize(index + 1);
        cards[index] = code;
        // Gaps are closed after the card is placed: index 1 on an empty list gives a blank and
        // "Kd", stored as just "Kd".
        std::erase(cards, std::string());
        // Only Hero's step carries dealt cards, so for Hero the new cards replace the hole cards
        // along with the shown ones; for others the hole cards are left out of the change.
        const bool hero = current && current->dealt.has_value();
        setShown({shown->playerID, cards, hero ? std::optional(cards) : std::nullopt}, session, store);
        return;
    }
    // A board card only goes into the slots here; this function does not write the plan itself.
    placeBoard(board(code, std::get<BoardSlot>(target).slot, plan), session.boardSlots());
}

bool setShown(const ShownStep& next, SpotSession& session, SpotStore& store)
{
    const std::shared_ptr<SpotModel> spot = editableSpot(session, store);
    if (!spot)
        return false;
    const SpotReplayStore::Plan plan = SpotReplayStore::plan(*spot->replay());
    const std::optional<ShownStep> earlier = step(next.playerID, plan);
    // An unknown player or an unchanged step returns before the write, so it adds no undo entry
    // either.
    if (!earlier || *earlier == next)
        return false;
    const SpotReplayStore::Plan rebuilt =
        HandEntryEngine::ranked(plan, HandEntryEngine::currentRanking(plan), {{next.playerID, next.shown}}, next.dealt);
    const std::shared_ptr<SpotModel> again = editableSpot(session, store);
    if (!again)
        return false;
    SpotReplayStore::attach(rebuilt, *again, store, true);
    store.refresh();
    // Registered only once the change is attached, with the cards it replaced.
    registerShownUndo(*earlier, session, store);
    return true;
}

std::optional<ShownStep> step(const std::string& playerID, const SpotReplayStore::Plan& plan)
{
    // The first player with the id is used, and dealt is set for Hero even when there are no hole
    // cards.
    for (const SpotReplayStore::PlayerPlan& player : plan.players)
        if (player.playerID == playerID)
            return ShownStep{playerID, player.shownCards,
                             player.isHero ? std::optional(player.holeCards) : std::nullopt};
    return std::nullopt;
}

BoardSlots::Strings board(const std::string& card, int slot, const SpotReplayStore::Plan& plan)
{
    BoardSlots::Strings cards = fullBoard(plan);
    const auto index = std::size_t(std::max(0, slot));
    // Unlike shown cards, gaps stay: a flop of three with a card for slot 4 becomes five entries
    // with slot 3 blank, so each card keeps its place.
    if (cards.size() <= index)
        cards.resize(index + 1);
    cards[index] = card;
    // A slot beyond the board is cut off again here, and its card with it.
    if (cards.size() > std::size_t(BoardSlots::slotCount))
        cards.resize(BoardSlots::slotCount);
    return cards;
}

void placeBoard(const BoardSlots::Strings& board, BoardSlots& boardSlots)
{
    boardSlots.placeBoard(board);
}

void registerShownUndo(const ShownStep& earlier, SpotSession& session, SpotStore& store)
{
    UndoManager& undo = session.undoManager();
    if (!undo.isRegistrationEnabled())
        return;
    // While an undo or redo is under way, the step is registered without opening a group of its
    // own.
    const bool grouped = !undo.isUndoing() && !undo.isRedoing();
    if (grouped)
        undo.beginGroup();
    // Going from no cards to "Ah" registers the empty list. Undoing it calls setShown, which comes
    // back here and registers "Ah", giving redo its step. The weak pointers make the step do
    // nothing once the session or store is gone.
    undo.registerUndo(&session,
                      [earlier, session = QPointer<SpotSession>(&session), store = QPointer<SpotStore>(&store)] {
                          if (session && store)
                              setShown(earlier, *session, *store);
                      });
    undo.setActionName(u"Change Shown Cards"_s);
    if (grouped)
        undo.endGroup();
}

} // namespace corvane::HandManualEdit
