#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Cards a player showed, with the export's description of the hand when it gives one.
struct ParsedShow {
    std::string player;
    std::vector<std::string> cards;
    std::optional<std::string> note;

    bool operator==(const ParsedShow&) const = default;
};

} // namespace corvane
