/*
 * Looks up position names by player count, and rotates a copy of the clockwise list into preflop
 * acting order.
 */
#include "Corvane/hands/HandPositions.h"

#include <algorithm>
#include <array>

namespace corvane {

const std::vector<std::string>& clockwisePositionLabels(int players)
{
    static const std::array<std::vector<std::string>, 10> table{{
        {},
        {},
        {"SB", "BB"},
        {"BTN", "SB", "BB"},
        {"BTN", "SB", "BB", "CO"},
        {"BTN", "SB", "BB", "UTG", "CO"},
        {"BTN", "SB", "BB", "UTG", "HJ", "CO"},
        {"BTN", "SB", "BB", "UTG", "LJ", "HJ", "CO"},
        {"BTN", "SB", "BB", "UTG", "UTG1", "LJ", "HJ", "CO"},
        {"BTN", "SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO"},
    }};
    // The negative test must precede the cast, which would wrap. Empty entry 0 doubles as the
    // answer for sizes outside the table.
    return players < 0 || std::size_t(players) >= table.size() ? table[0] : table[std::size_t(players)];
}

std::vector<std::string> positionLabels(int players)
{
    std::vector<std::string> order = clockwisePositionLabels(players);
    // With exactly three names the rotation point is the end, so the order stays.
    if (order.size() >= 3)
        std::ranges::rotate(order, order.begin() + 3);
    return order;
}

} // namespace corvane
