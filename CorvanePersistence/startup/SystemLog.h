#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace corvane::SystemLog {

// Writes one line to the system log (standard error), with the home folder shown as "~"
// and control characters escaped so each event stays one line. Callers put their own
// bracketed tag first, such as "[StoreStartup] ".
void write(std::string_view text);

// Where lines go instead of standard error; an empty function restores standard error.
// For tests.
using Sink = std::function<void(const std::string& line)>;
void setSink(Sink sink);

// The text with control characters written as \n, \r, \t or \xNN.
std::string escapeControls(std::string_view text);

} // namespace corvane::SystemLog
