#pragma once

#include "Corvane/analysis/FilterModel.h"
#include "Corvane/ranges/RangeGroup.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/library/ReplayVerb.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// The operations on a spot's cast: reading and installing what a seat holds, duplicating,
// swapping and removing seats, making a villain the Hero, and the undo steps they register.
// Seat 0 is the Hero, seats 1 to 3 the villains. Every operation checks its seat numbers and
// the seats' presence first and changes nothing when they do not fit. GUI thread only.
namespace corvane {

// What one seat holds: its painted range, its range groups and its filter modes.
struct CastSeatContents {
    WeightedRange range;
    std::vector<RangeGroup> groups;
    FilterModel::Modes modes;

    bool operator==(const CastSeatContents&) const = default;

    // No range, no groups, no modes; built once.
    static const CastSeatContents& empty();

    // The seat to select when the selected one goes: the lowest present villain in a spot
    // without Hero, else the Hero (also when no villain is present).
    static int firstPresentVillain(const SpotSession& session);

    // In a spot without Hero, villain n becomes the Hero: its contents move into seat 0 and
    // the villain seat is emptied and absent. One undo step, "Make Hero".
    static bool makeHero(SpotSession& session, int villain);

    // The played hand's players who fill villain seats 1, 2 and 3, in that order: everyone but
    // the Hero who was still in the hand when its last street began, those who never folded
    // first, then by fold street, latest first; ties keep the plan's order. Plan is the replay
    // plan: players with playerID, position and isHero, streets with street and actions, each
    // action with playerID and verb.
    template<typename Plan>
    static auto playedHandVillains(const Plan& plan) -> std::vector<typename decltype(Plan::players)::value_type>;
};

// What a duplicate takes; the raw values are the case names.
enum class CastCopy : std::uint8_t { range, rangeGroups, all };

inline constexpr auto castCopyTexts = rawValueTable<CastCopy>("range", "rangeGroups", "all");

constexpr std::string_view rawValue(CastCopy copy)
{
    return castCopyTexts.text(copy);
}

// "Range only", "Range & groups", "Range, groups & filters": the seat menu's titles.
QString menuTitle(CastCopy copy);

// The undo record of a villain's removal, and the removal itself.
struct VillainRemoval {
    int slot = 0;
    CastSeatContents contents;
    bool wasSelected = false;

    bool operator==(const VillainRemoval&) const = default;

    // A present villain may go unless it is the last one of a spot without Hero.
    static bool canRemove(int villain, bool heroPresent, const SpotSession::VillainFlags& present);
    // Empties and hides the villain's seat under the undo step "Remove Villain", whose undo
    // puts the contents, the presence and the selection back and whose redo removes it again.
    static bool perform(SpotSession& session, int villain);
    // Puts the recorded seat back while it is absent; its undo removes it again.
    bool restore(SpotSession& session) const;
};

// The lowest absent villain seat; none when all three are present.
std::optional<int> firstEmptyVillainSlot(const SpotSession& session);

// The seat's range, groups and filter modes; the empty contents for a slot outside 0...3.
CastSeatContents seatContents(const SpotSession& session, int seat);

// Installs the contents into the seat: the groups (which resets the model's colour counter and
// its open and active group), the range, the composed range and the grid, then the filter modes.
void setSeatContents(SpotSession& session, const CastSeatContents& contents, int seat);

// One undo step on the spot's undo manager, aimed at the session. Nothing while registration
// is disabled; during an undo or redo the handler becomes that step's other side.
void registerSeatUndo(SpotSession& session, const QString& actionName, std::function<void()> handler);

// One undo step that puts back the cast as it is now: the presence of every seat, the selected
// seat and the contents of the listed seats. Undoing it registers the same for the state it
// replaces, so redo brings the change back. For edits whose inverse is the earlier state.
void registerCastUndo(SpotSession& session, const QString& actionName, std::initializer_list<int> seats);

template<typename Plan>
auto CastSeatContents::playedHandVillains(const Plan& plan) -> std::vector<typename decltype(Plan::players)::value_type>
{
    using Player = typename decltype(Plan::players)::value_type;
    // A player who never folds sits after the river.
    constexpr int neverFolded = int(HHStreet::river) + 1;

    int lastStreet = int(HHStreet::preflop);
    for (const auto& street : plan.streets)
        lastStreet = std::max(lastStreet, int(street.street));

    struct Seated {
        const Player* player;
        int foldStreet;
    };
    std::vector<Seated> seated;
    for (const Player& player : plan.players) {
        if (player.isHero)
            continue;
        int foldStreet = neverFolded;
        for (const auto& street : plan.streets)
            for (const auto& action : street.actions)
                if (action.verb == ReplayVerb::fold && action.playerID == player.playerID)
                    foldStreet = std::min(foldStreet, int(street.street));
        if (foldStreet >= lastStreet)
            seated.push_back({&player, foldStreet});
    }
    std::ranges::stable_sort(seated, std::ranges::greater{}, &Seated::foldStreet);

    std::vector<Player> villains;
    villains.reserve(seated.size());
    for (const Seated& entry : seated)
        villains.push_back(*entry.player);
    return villains;
}

} // namespace corvane
