#include "CorvaneCore/base/GraphemeClusters.h"

#include "CorvaneCore/base/Utf8.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr char32_t HANGUL_FIRST = 0xAC00;
constexpr char32_t HANGUL_LAST = 0xD7A3;
constexpr char32_t HANGUL_T_COUNT = 28;

// Whether there is no break between a cluster so far (ending in previous) and next.
// Extended pictographic sequences and regional indicator pairs need what came before,
// which the walk keeps in afterPictographicZwj and regionalIndicators.
bool joins(GraphemeBreak previous, GraphemeBreak next, bool afterPictographicZwj, int regionalIndicators)
{
    using B = GraphemeBreak;
    if (previous == B::cr && next == B::lf)
        return true;
    if (previous == B::control || previous == B::cr || previous == B::lf)
        return false;
    if (next == B::control || next == B::cr || next == B::lf)
        return false;
    if (previous == B::l && (next == B::l || next == B::v || next == B::lv || next == B::lvt))
        return true;
    if ((previous == B::lv || previous == B::v) && (next == B::v || next == B::t))
        return true;
    if ((previous == B::lvt || previous == B::t) && next == B::t)
        return true;
    if (next == B::extend || next == B::zwj || next == B::spacingMark || previous == B::prepend)
        return true;
    if (previous == B::zwj && next == B::extendedPictographic && afterPictographicZwj)
        return true;
    return previous == B::regionalIndicator && next == B::regionalIndicator && regionalIndicators % 2 == 1;
}

} // namespace

GraphemeBreak GraphemeClusters::property(char32_t c)
{
    if (c >= HANGUL_FIRST && c <= HANGUL_LAST)
        return (c - HANGUL_FIRST) % HANGUL_T_COUNT == 0 ? GraphemeBreak::lv : GraphemeBreak::lvt;
    if (c >= 0x20 && c < 0x7F)
        return GraphemeBreak::other;
    const auto table = breakRangeTable();
    const auto it = std::upper_bound(table.begin(), table.end(), c,
                                     [](char32_t key, const BreakRange& range) { return key < range.first; });
    if (it == table.begin())
        return GraphemeBreak::other;
    const BreakRange& range = *(it - 1);
    return c <= range.last ? range.property : GraphemeBreak::other;
}

std::size_t GraphemeClusters::clusterLength(std::string_view text, std::size_t pos)
{
    using B = GraphemeBreak;
    const std::size_t start = pos;
    Utf8::Decoded d = Utf8::decode(text, pos);
    B previous = d.wellFormed ? property(d.codePoint) : B::other;
    pos += d.length;
    bool inPictographic = previous == B::extendedPictographic;
    bool afterPictographicZwj = false;
    int regionalIndicators = previous == B::regionalIndicator ? 1 : 0;
    while (pos < text.size()) {
        d = Utf8::decode(text, pos);
        const B next = d.wellFormed ? property(d.codePoint) : B::other;
        if (!joins(previous, next, afterPictographicZwj, regionalIndicators))
            break;
        // An extended pictographic sequence: a pictograph, any extends, then ZWJ.
        afterPictographicZwj = next == B::zwj && inPictographic;
        if (next == B::extendedPictographic)
            inPictographic = true;
        else if (next != B::extend)
            inPictographic = false;
        regionalIndicators = next == B::regionalIndicator ? regionalIndicators + 1 : 0;
        previous = next;
        pos += d.length;
    }
    return pos - start;
}

std::string_view GraphemeClusters::prefix(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n)
        pos += clusterLength(text, pos);
    return text.substr(0, pos);
}

} // namespace corvane
