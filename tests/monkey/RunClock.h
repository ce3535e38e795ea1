#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace monkey {

// The run's own clock for the GUI thread, so that what the window's timers do (a save's wait,
// an animation, a tool tip) and the dates it shows follow the input and not the machine's speed
// or the day. Once started, the monotonic clock the GUI thread reads starts at the same reading in
// every run and moves a microsecond a reading of the program's own (not of the event loop's, whose
// turns follow the load), by the driver's steps and by a wait of the event loop with nothing to do,
// which passes at once; its wall clock starts at a fixed date and moves with it. Other threads read the real ones. The
// program's own clock_gettime, poll, ppoll and g_main_context_iteration stand in for the libraries' to do it.
void startRunClock();
// Moves the clock on by step at least, to the next whole multiple of step since the start: the
// readings a race inside the window's own code adds or saves (a job that ends before or after a
// check) are gone by the next step.
void advanceRunClock(std::chrono::nanoseconds step);
// What the GUI thread waits for before each turn of its event loop and before its clock may pass:
// background work running (working) and, once that is over, a result still to be posted (awaited;
// the GUI thread waits for real till something arrives), so that what the work posts lands at the
// same turn, before the same timer, however long it takes. Set before the run, cleared after it.
struct Background {
    std::function<bool()> working;
    std::function<bool()> awaited;
};
void holdClockFor(Background background);
// The machine's monotonic clock, on any thread, for the run's timings.
std::chrono::nanoseconds realTime();

// The draws std::random_device gives the program (spot ids, a random flop, the equity engines'
// seeds) come from the run's seed from here on, so they too are the same for a seed. The
// program's own std::random_device::_M_getval stands in for the C++ library's to do it.
void seedRandomDevice(std::uint64_t seed);

} // namespace monkey
