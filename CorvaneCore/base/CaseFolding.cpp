#include "CorvaneCore/base/CaseFolding.h"

#include "CorvaneCore/base/Utf8.h"

#include <algorithm>

namespace corvane {

char32_t CaseFolding::folded(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const auto table = foldingTable();
    const auto it = std::lower_bound(table.begin(), table.end(), c,
                                     [](const FoldingPair& pair, char32_t key) { return pair.from < key; });
    return it != table.end() && it->from == c ? it->to : c;
}

std::string CaseFolding::folded(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8::Decoded d = Utf8::decode(text, pos);
        if (d.wellFormed)
            Utf8::append(result, folded(d.codePoint));
        else
            result.append(text.substr(pos, d.length));
        pos += d.length;
    }
    return result;
}

} // namespace corvane
