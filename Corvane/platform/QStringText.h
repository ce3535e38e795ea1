#pragma once

#include <QString>

#include <string_view>

namespace corvane {

// UTF-8 text from the engine, the store or a constant as a QString, read to its length (not to
// a NUL); malformed bytes read as U+FFFD.
inline QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace corvane
