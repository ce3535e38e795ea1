#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane {

// The Grapheme_Cluster_Break property of a code point, with Extended_Pictographic folded
// in (the two never overlap); Hangul syllables are told apart by arithmetic.
enum class GraphemeBreak : std::uint8_t {
    other,
    cr,
    lf,
    control,
    extend,
    zwj,
    regionalIndicator,
    prepend,
    spacingMark,
    l,
    v,
    t,
    lv,
    lvt,
    extendedPictographic,
};

// User-perceived characters: the extended grapheme clusters of Unicode's text segmentation
// (UAX #29), so that a flag, an emoji family or a letter with its accents counts as one.
namespace GraphemeClusters {

GraphemeBreak property(char32_t c);

// The length in bytes of the cluster that starts at pos (pos < text.size()). A malformed
// UTF-8 sequence reads as one character of its own.
std::size_t clusterLength(std::string_view text, std::size_t pos);

// The first count clusters of text.
std::string_view prefix(std::string_view text, std::size_t count);

// The generated table: ranges in ascending order, no two overlapping.
struct BreakRange {
    char32_t first;
    char32_t last;
    GraphemeBreak property;
};
std::span<const BreakRange> breakRangeTable();

} // namespace GraphemeClusters

} // namespace corvane
