#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The position names of a table by its size, shared by imported hands and hands entered by hand.
// Pure functions, usable from any thread; nothing fails.
namespace corvane {

// The names of a table of 2 to 9 players, clockwise from the button seat ("BTN", "SB", "BB",
// "UTG", ..., "CO"); heads-up the button is "SB". Empty for any other size.
const std::vector<std::string>& clockwisePositionLabels(int players);

// The names in preflop acting order: heads-up "SB", "BB"; from three players on, the clockwise
// list from its fourth name round to its third ("UTG", "HJ", "CO", "BTN", "SB", "BB"). Empty for
// any other size.
std::vector<std::string> positionLabels(int players);

// Seat number to position name: the distinct seats sorted, the button's seat gets the first
// clockwise name and each higher seat, wrapping round to the lowest, the next. Empty when there
// are fewer than 2 or more than 9 seats or the button is not among them. Seat numbers are those
// of a table set up by hand (int) or of an export (64 bits).
template<std::integral Seat>
std::map<Seat, std::string> positionsBySeat(const std::vector<Seat>& seats, Seat button)
{
    std::vector<Seat> sorted = seats;
    std::ranges::sort(sorted);
    sorted.erase(std::ranges::unique(sorted).begin(), sorted.end());
    const std::vector<std::string>& names = clockwisePositionLabels(int(std::min<std::size_t>(sorted.size(), 10)));
    const auto found = std::ranges::find(sorted, button);
    if (names.empty() || found == sorted.end())
        return {};
    const std::size_t b = std::size_t(found - sorted.begin());
    std::map<Seat, std::string> positions;
    for (std::size_t j = 0; j < sorted.size(); ++j)
        positions.emplace(sorted[(b + j) % sorted.size()], names[j]);
    return positions;
}

} // namespace corvane
