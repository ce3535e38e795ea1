/*
 * Puts "~" for the home folder in a text, and finds that folder. The two functions share no state:
 * abbreviated never looks the home up, so its caller passes one in. The empty string current gives
 * when both lookups fail leaves the text as it is.
 */
#include "CorvanePersistence/startup/HomePath.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace corvane::HomePath {

namespace {
bool continuesName(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}
} // namespace

std::string abbreviated(std::string_view text, std::string_view home)
{
    // "/home/ann/" is cut to "/home/ann", so the slash stays in the text and gives "~/x". A home
    // of "/" becomes empty, which must return early: an empty needle matches everywhere and the
    // loop might never advance.
    if (!home.empty() && home.back() == '/')
        home.remove_suffix(1);
    if (home.empty())
        return std::string(text);

    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t found = text.find(home, pos);
        if (found == std::string_view::npos)
            break;
        const std::size_t end = found + home.size();
        if (end < text.size() && continuesName(text[end])) {
            // Not a match here; a later one may start inside this occurrence.
            result.append(text.substr(pos, found + 1 - pos));
            pos = found + 1;
            continue;
        }
        result.append(text.substr(pos, found - pos));
        result += '~';
        pos = end;
    }
    result.append(text.substr(pos));
    return result;
}

std::string current()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // sysconf answers -1 when it knows no limit. The entry's strings lie in the buffer, so the
    // return copies the folder out before the buffer goes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

} // namespace corvane::HomePath
