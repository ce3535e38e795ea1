#pragma once

#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace corvane {

// The names of a hand's seats, for the lines that begin with a player's name. A lookup tries
// only the lengths that some seated name has, so a line costs about its own length however
// many players a hand seats.
class HHSeatIndex {
public:
    HHSeatIndex() = default;
    explicit HHSeatIndex(std::span<const ParsedSeat> seats);

    void add(std::string_view name);
    bool contains(std::string_view name) const;

    // The longest seated name that begins line and is followed there by separator, as a view
    // into line; names of equal length are equal, so which seat holds it does not matter.
    std::optional<std::string_view> longestPrefix(std::string_view line, std::string_view separator) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_set<std::string, NameHash, std::equal_to<>> mNames;
    std::vector<std::size_t> mLengths; // each length some name has, longest first
};

} // namespace corvane
