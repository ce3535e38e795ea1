#pragma once

#include <string>
#include <string_view>

namespace corvane::HomePath {

// The text with "~" in place of every occurrence of the home folder that is not followed
// by an ASCII letter, a digit, ".", "_" or "-" (so "/home/ann2" stays whole).
std::string abbreviated(std::string_view text, std::string_view home);

// The current user's home folder: $HOME, else the password database's entry.
std::string current();

} // namespace corvane::HomePath
