/*
 * Trims stored text by scanning forward, and hands prefixes and case folding to the core text
 * helpers.
 */
#include "CorvanePersistence/library/StoredText.h"

#include "CorvaneCore/base/CaseFolding.h"
#include "CorvaneCore/base/GraphemeClusters.h"
#include "CorvaneCore/base/Utf8.h"
#include "CorvaneCore/base/WhiteSpace.h"

namespace corvane {

std::string_view StoredText::trimmed(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t space = whiteSpaceLengthAt(text, begin);
        if (space == 0)
            break;
        begin += space;
    }
    // Marks the byte after the last character that is not white space, so inner gaps stay: "a b "
    // ends at 3. Text of white space alone leaves end equal to begin and gives an empty view.
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        if (const std::size_t space = whiteSpaceLengthAt(text, pos)) {
            pos += space;
            continue;
        }
        pos += Utf8::decode(text, pos).length;
        end = pos;
    }
    return text.substr(begin, end - begin);
}

std::string_view StoredText::prefix(std::string_view text, std::size_t count)
{
    return GraphemeClusters::prefix(text, count);
}

std::string StoredText::folded(std::string_view text)
{
    return CaseFolding::folded(text);
}

} // namespace corvane
