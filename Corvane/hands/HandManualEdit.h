#pragma once

#include <string>
#include <variant>

namespace corvane::HandManualEdit {

// A card of a hand entered by hand that the user is changing: a board slot (flop 0 to 2, turn
// 3, river 4), or the index of a card among those a player showed.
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

} // namespace corvane::HandManualEdit
