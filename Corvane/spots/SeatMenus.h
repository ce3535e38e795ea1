#pragma once

#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SeatOperations.h"
#include "Corvane/spots/SpotSession.h"
#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

// The menu of a seat chip in the cast row, and the operations behind its items that are not
// the seat's own (making a villain the Hero and removing one live in SeatOperations).
namespace CastChipMenu {

struct MakeHero {
    int villain = 1;
    bool operator==(const MakeHero&) const = default;
};

// The present villains Hero can swap with, ascending.
struct SwapWith {
    std::vector<int> villains;
    bool operator==(const SwapWith&) const = default;
};

// The copy of seat from into seat; none when every villain seat is taken.
struct Duplicate {
    int from = 0;
    std::optional<int> seat;
    bool operator==(const Duplicate&) const = default;
};

struct RemoveVillain {
    int slot = 1;
    bool operator==(const RemoveVillain&) const = default;
};

using Item = std::variant<MakeHero, SwapWith, Duplicate, RemoveVillain>;

// Hero's chip: swap with, duplicate. A villain's chip: make hero, duplicate, remove. A seat
// outside 0...3 has no menu.
std::vector<Item> items(int seat, const SpotSession::VillainFlags& present);

// Marks the lowest absent villain seat present, as it is (the selection stays; the workspace
// selects the new seat). One undo step, "Add Villain". False when the cast is full.
bool addVillain(SpotSession& session);

// Copies a present seat into the lowest absent villain seat, which becomes present and
// selected: always the painted range, fresh copies of the groups (new ids) unless only the
// range is asked for, the filter modes only with all. One undo step, "Duplicate Range".
// The seat it filled; none for an absent source or a full cast.
std::optional<int> duplicate(SpotSession& session, int seat, CastCopy copy);

// Hero and a present villain exchange their contents, the selection following them. One undo
// step, "Swap Ranges"; the swap is its own inverse.
bool swapWithHero(SpotSession& session, int villain);

} // namespace CastChipMenu

// The name on a seat chip: "Hero" or "Villain n", and " · " and the player sitting there when
// the spot has a played hand, or the sample spot's built-in seat names.
struct CastChipLabel {
    // "Hero", "Villain 2".
    static QString baseLabel(int seat);

    // The user's labels of the hand's players, by player ID.
    using Aliases = std::map<std::string, std::string>;

    // The played hand's label of the seat: the player's alias, else the Hero's position, a
    // villain's position or else its player name; none when the plan has nobody there.
    template<typename Plan>
    static std::optional<QString> playerName(int seat, const Plan& plan, const Aliases& aliases = {});

    // Without a plan: "Hero · BB" and "Villain 1 · BTN" on the sample spot, else the base label.
    static QString label(int seat, const QString& base, const std::optional<Uuid>& spotID);
    template<typename Plan>
    static QString label(int seat, const QString& base, const Plan* plan, const std::optional<Uuid>& spotID,
                         const Aliases& aliases = {});
};

template<typename Plan>
std::optional<QString> CastChipLabel::playerName(int seat, const Plan& plan, const Aliases& aliases)
{
    const auto named = [&aliases](const auto& player, const std::string& otherwise) -> std::optional<QString> {
        if (const auto alias = aliases.find(player.playerID); alias != aliases.end() && !alias->second.empty())
            return QString::fromStdString(alias->second);
        return otherwise.empty() ? std::nullopt : std::optional(QString::fromStdString(otherwise));
    };
    if (seat == 0) {
        for (const auto& player : plan.players)
            if (player.isHero)
                return named(player, player.position);
        return std::nullopt;
    }
    if (seat < 0 || seat >= SpotSession::seatCount)
        return std::nullopt;
    const auto villains = CastSeatContents::playedHandVillains(plan);
    if (std::size_t(seat) > villains.size())
        return std::nullopt;
    const auto& player = villains[std::size_t(seat - 1)];
    return named(player, player.position.empty() ? player.playerID : player.position);
}

template<typename Plan>
QString CastChipLabel::label(int seat, const QString& base, const Plan* plan, const std::optional<Uuid>& spotID,
                             const Aliases& aliases)
{
    if (!plan)
        return label(seat, base, spotID);
    const std::optional<QString> name = playerName(seat, *plan, aliases);
    return name ? base + QStringLiteral(" · ") + *name : base;
}

} // namespace corvane
