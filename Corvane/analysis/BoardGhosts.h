#pragma once

#include "CorvanePersistence/handhistory/HHEnums.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The cards of a played hand that the replay cursor has not dealt yet, which the Board block
// shows dimmed in the empty slots, each offering to jump the replay to its street.
struct BoardGhosts {
    // What the ghosts read of the played hand's replay plan: the cursor's street and the board
    // showing on each street, in street order.
    struct Street {
        HHStreet street = HHStreet::preflop;
        std::vector<std::string> boardSlice;

        bool operator==(const Street&) const = default;
    };
    struct Plan {
        std::optional<HHStreet> cursorStreet;
        std::vector<Street> streets;

        bool operator==(const Plan&) const = default;
    };
    using Cards = std::array<std::optional<std::string>, 5>;

    Plan plan;
    // Per slot, the full board's card where the board dealt at the cursor's street does not
    // reach yet.
    Cards cards;

    bool operator==(const BoardGhosts&) const = default;

    // The full board is the last street's; the dealt board the cursor street's, or the last
    // street's when the plan has no street of that name.
    static Cards cardsOf(const Plan& plan);
    // The ghosts to show: only with the cursor set and at least one card still to come.
    static std::optional<BoardGhosts> of(const Plan& plan);
    // "preflop", "at the flop", "at the turn" or "at the river" for the cursor's street while
    // a card is still to come; none otherwise.
    static std::optional<QString> streetPhrase(const std::optional<Plan>& plan);
};

} // namespace corvane
