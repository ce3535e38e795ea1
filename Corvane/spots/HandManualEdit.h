#pragma once

#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "CorvaneCore/cards/Card.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

class SpotModel;
class SpotSession;
class SpotStore;

} // namespace corvane

// The edits a user may make to a hand entered by hand once it exists: another card in a board
// slot or among a player's shown cards, and the stored replay kept in step with a board changed
// by hand in the Board block. An imported hand is never changed here. Every edit replaces the
// spot's stored replay ("attach replay") and refreshes the store's list; nothing is kept between
// calls. GUI thread.
namespace corvane::HandManualEdit {

// A card of the hand that the user is changing: a board slot (flop 0 to 2, turn 3, river 4), or
// the index of a card among those a player showed.
struct BoardSlot {
    int slot = 0;

    bool operator==(const BoardSlot&) const = default;
};
struct ShownCard {
    std::string playerID;
    int index = 0;

    bool operator==(const ShownCard&) const = default;
};
using Target = std::variant<BoardSlot, ShownCard>;

// One player's shown cards, the unit a shown-card edit writes and its undo restores; dealt holds
// the hole cards of the Hero and is absent for everyone else.
struct ShownStep {
    std::string playerID;
    std::vector<std::string> shown;
    std::optional<std::vector<std::string>> dealt;

    bool operator==(const ShownStep&) const = default;
};

// Not deleted, still in a context, with a replay and without import provenance.
bool canEdit(const SpotModel& spot);

// Before a board change by hand: when the replay's cursor names a street, drops the cursor
// ("set replay cursor") and puts the hand's whole board back into the slots, so the change is
// made to the full board. True when it did so.
bool willEditBoard(SpotSession& session, SpotStore& store);
// After a board change by hand: every street of the hand takes its slice of the board; true when
// that changed the stored replay, which is then written.
bool boardEdited(const BoardSlots::Strings& board, SpotSession& session, SpotStore& store);

// "Deal the flop", "Deal the turn", "Deal the river"; "BTN (H) shows", or the player ID and
// " shows" for a player the plan lacks.
std::string prompt(const Target& target, const SpotReplayStore::Plan& plan);
// The cards a picker must not offer: the known board cards, the dead cards, every hole and shown
// card of the plan; texts that are no card are skipped.
CardMask usedCards(const SpotReplayStore::Plan& plan, const SpotSession& session);
// Puts the picked card where the target says: a board slot through the board slots as one
// "Board Change" step, a shown card into the stored replay as one "Change Shown Cards" step.
void apply(Card card, const Target& target, const SpotReplayStore::Plan& plan, SpotSession& session, SpotStore& store);
// Writes one player's shown cards (and the Hero's hole cards) into the stored replay, the pot
// shared again among the same winners, and registers the step back. False, registering
// nothing, when nothing would change or the hand cannot be edited.
bool setShown(const ShownStep& step, SpotSession& session, SpotStore& store);

// The player's step in the plan: the first player with that ID; none without one.
std::optional<ShownStep> step(const std::string& playerID, const SpotReplayStore::Plan& plan);
// The plan's full board with the card at the slot, padded with empty texts up to it, at most five.
BoardSlots::Strings board(const std::string& card, int slot, const SpotReplayStore::Plan& plan);
// The board into the slots as one "Board Change" step, placing up to the first text that is no
// card.
void placeBoard(const BoardSlots::Strings& board, BoardSlots& boardSlots);
// On the spot's undo manager, while registration is on: the step back to earlier, named
// "Change Shown Cards", in a group of its own unless undoing or redoing.
void registerShownUndo(const ShownStep& earlier, SpotSession& session, SpotStore& store);

} // namespace corvane::HandManualEdit
