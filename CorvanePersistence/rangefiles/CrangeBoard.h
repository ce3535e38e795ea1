#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The board slots of a range file in board order: a card text such as "Kd", or nothing
// for an empty slot.
struct CrangeBoard {
    std::vector<std::optional<std::string>> cards;

    bool operator==(const CrangeBoard&) const = default;
};

} // namespace corvane
