#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class QProcessEnvironment;

namespace corvane {

// Times named latency intervals ("switch", "analyze", "recompute", ...). With tracing on, each
// begin and end is a "[latency]" line; with measuring on, each finished interval writes its
// length as "[P9] <name> <ms>ms". Safe to call from any thread.
class SignpostRecorder {
public:
    struct Options {
        // A monotonic now; only differences are used.
        std::function<std::chrono::nanoseconds()> now;
        bool measure = false;
        std::function<bool()> tracing;
    };

    explicit SignpostRecorder(Options options);

    // Starts the interval, replacing one of that name still open (which then never ends).
    void begin(std::string_view name);
    // The same, for an interval that began earlier, at a time on the recorder's clock.
    void begin(std::string_view name, std::chrono::nanoseconds at);
    // Ends the interval; nothing happens when none of that name is open.
    void end(std::string_view name);

private:
    bool tracing() const { return mOptions.tracing && mOptions.tracing(); }

    Options mOptions;
    std::mutex mMutex;
    std::map<std::string, std::chrono::nanoseconds, std::less<>> mOpen;
};

// The process-wide recorder: measures when CORVANE_P9_MEASURE is in the environment (an empty
// value counts), traces when the "latency" logging category's debug messages are enabled.
namespace Signposts {

void begin(std::string_view name);
void beginAt(std::string_view name, std::chrono::nanoseconds at);
void end(std::string_view name);

// Whether this environment asks for "[P9]" lines: CORVANE_P9_MEASURE is present, whatever its value.
bool measures(const QProcessEnvironment& environment);

// A clock that never goes back and keeps counting while the machine is suspended.
std::chrono::nanoseconds continuousNow();

// When this process was started, on the continuous clock, to the kernel's clock tick: its exec
// for a program started the usual way (a shell's own exec counts from the shell's start);
// nothing when the system does not say.
std::optional<std::chrono::nanoseconds> processStartTime();

} // namespace Signposts

} // namespace corvane
