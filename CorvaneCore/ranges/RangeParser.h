#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class HandRange;

// Reads the hand-class notation of preflop ranges ("QQ+, AKs, ATs+, TT-77, AQo-AJo")
// and marks the named classes at full weight. It never fails and never reports: what
// it does not accept it skips.
struct RangeParser {
    // The grid cells one token names, as class indexes (row * 13 + col), in order.
    struct TokenCells {
        std::array<std::uint8_t, 24> index{};
        int size = 0;

        bool empty() const { return size == 0; }
        const std::uint8_t* begin() const { return index.data(); }
        const std::uint8_t* end() const { return index.data() + size; }
    };

    // Splits at commas and white space, joining the words of one comma piece around
    // colons ("AKs : 0.5" gives "AKs:0.5").
    static std::vector<std::string> tokens(std::string_view text);

    // Calls f with each token of tokens(), in order, without a copy per token.
    static void forEachToken(std::string_view text, const std::function<void(std::string_view)>& f);

    // Clears the grid, then sets to 1 every cell the text's tokens name, one cell at a
    // time (one change each, each followed by saveState()).
    static void parse(std::string_view text, HandRange& grid);

    // The cells one token names (case-insensitive); empty when the token is rejected.
    static TokenCells cellsOf(std::string_view token);
};

} // namespace corvane
