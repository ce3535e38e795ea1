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
    return players < 0 || std::size_t(players) >= table.size() ? table[0] : table[std::size_t(players)];
}

std::vector<std::string> positionLabels(int players)
{
    std::vector<std::string> order = clockwisePositionLabels(players);
    if (order.size() >= 3)
        std::ranges::rotate(order, order.begin() + 3);
    return order;
}

std::map<int, std::string> positionsBySeat(const std::vector<int>& seats, int button)
{
    std::vector<int> sorted = seats;
    std::ranges::sort(sorted);
    sorted.erase(std::ranges::unique(sorted).begin(), sorted.end());
    const std::vector<std::string>& names = clockwisePositionLabels(int(sorted.size()));
    const auto found = std::ranges::find(sorted, button);
    if (names.empty() || found == sorted.end())
        return {};
    const std::size_t b = std::size_t(found - sorted.begin());
    std::map<int, std::string> positions;
    for (std::size_t j = 0; j < sorted.size(); ++j)
        positions.emplace(sorted[(b + j) % sorted.size()], names[j]);
    return positions;
}

} // namespace corvane
