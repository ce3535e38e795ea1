/*
 * Turns a text into one log line and hands it to the sink if one is set, else writes it to
 * standard error with the time and process id. The home folder is abbreviated and control
 * characters are escaped before the lock is taken. One mutex then guards the sink, both while it
 * is replaced and while it runs.
 */
#include "CorvanePersistence/startup/SystemLog.h"

#include "CorvanePersistence/startup/HomePath.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <unistd.h>

namespace corvane::SystemLog {

namespace {
std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Sink& sink()
{
    static Sink current;
    return current;
}
} // namespace

std::string escapeControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that the bytes of UTF-8 sequences, 0x80 and up, do not compare as negative
        // and below 0x20; they pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += ch;
    }
    return out;
}

void write(std::string_view text)
{
    const std::string line = escapeControls(HomePath::abbreviated(text, HomePath::current()));
    // Held while the sink runs, so a sink must not call write or setSink: std::mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        sink()(line);
        return;
    }
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    const std::string entry = fmt::format("{:%Y-%m-%d %H:%M:%S} Corvane[{}] {}\n", now, getpid(), line);
    // One write per line, so lines of concurrent writers never interleave.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, entry.data(), entry.size());
}

void setSink(Sink newSink)
{
    std::lock_guard lock(sinkMutex());
    sink() = std::move(newSink);
}

} // namespace corvane::SystemLog
