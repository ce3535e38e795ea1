#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <type_traits>

namespace benchsupport {

// An application that times every event its thread handles, the outermost ones: the longest is
// the longest turn of the thread since it was last set to 0.
template<typename Application>
class TurnTimed final : public Application {
public:
    using Application::Application;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (mDepth > 0)
            return Application::notify(receiver, event);
        ++mDepth;
        const auto start = std::chrono::steady_clock::now();
        const bool handled = Application::notify(receiver, event);
        longestTurnMs = std::max(
            longestTurnMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        --mDepth;
        return handled;
    }

    static TurnTimed& instance() { return static_cast<TurnTimed&>(*QCoreApplication::instance()); }

    double longestTurnMs = 0;

private:
    int mDepth = 0;
};

// The process's resident memory, now and at its peak since the peak was last reset, in MB (from
// /proc); 0 where it cannot be read.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
inline double residentMB(bool peak)
{
    std::ifstream status("/proc/self/status");
    const std::string key = peak ? "VmHWM:" : "VmRSS:";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key))
            return std::stod(line.substr(key.size())) / 1024;
    return 0;
}

// Runs the registered benchmarks inside a Qt application of the given kind; a widget
// application draws offscreen, so a bench needs no display.
template<typename Application>
int runBenchmarksIn(int argc, char** argv)
{
    if constexpr (std::is_base_of_v<QApplication, Application>)
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // The application keeps references to both for its whole life.
    static int applicationArgc = 1;
    static char name[] = "bench";
    static char* applicationArgv[] = {name, nullptr};
    Application application(applicationArgc, applicationArgv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
