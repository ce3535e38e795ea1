#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text rules that the readers of stored records share.
namespace corvane::StoredText {

// The text without white space and line breaks (Unicode White_Space) at either end.
std::string_view trimmed(std::string_view text);

// The first count characters (code points) of UTF-8 text.
std::string_view prefix(std::string_view text, std::size_t count);

// The text with the letters A to Z in lower case; other characters as they are.
std::string lowercased(std::string_view text);

} // namespace corvane::StoredText
