#pragma once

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
// are fewer than 2 or more than 9 seats or the button is not among them.
std::map<int, std::string> positionsBySeat(const std::vector<int>& seats, int button);

} // namespace corvane
