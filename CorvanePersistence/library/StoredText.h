#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules that the readers of stored records share.
namespace corvane::StoredText {

// The text without white space and line breaks (Unicode White_Space) at either end.
std::string_view trimmed(std::string_view text);

// The first count user-perceived characters (grapheme clusters) of UTF-8 text.
std::string_view prefix(std::string_view text, std::size_t count);

// The form under which texts compare without regard to case: Unicode simple case folding.
std::string folded(std::string_view text);

} // namespace corvane::StoredText
