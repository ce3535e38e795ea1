#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace benchsupport {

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
