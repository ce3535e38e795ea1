/*
 * Raises real signals in the test process to check that each becomes a request on the event loop,
 * and that the handlers found at the start return when the object goes.
 */
#include "Corvane/app/QuitSignals.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

using namespace corvane;

namespace {

// Serves only as a recognizable address to find again after the restore.
void ignoreSignal(int) {}

// Delivers what the self-pipe holds, for at most a second.
void waitFor(const std::vector<int>& received, std::size_t count)
{
    QElapsedTimer timer;
    timer.start();
    while (received.size() < count && timer.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

} // namespace

using QuitSignalsTest = GuiTest;

TEST_F(QuitSignalsTest, TurnsEachQuitSignalIntoARequestOnTheEventLoop)
{
    QuitSignals quitSignals;
    ASSERT_TRUE(quitSignals.isInstalled());
    std::vector<int> received;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&](int number) { received.push_back(number); });
    // All three are raised before the loop runs, so they must be held together and come out in the
    // same order.
    for (const int number : QuitSignals::handled)
        ASSERT_EQ(std::raise(number), 0);
    // Nothing is delivered inside the handler, only by the event loop.
    EXPECT_TRUE(received.empty());
    waitFor(received, QuitSignals::handled.size());
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

TEST_F(QuitSignalsTest, PutsTheFormerHandlersBackAndAllowsOneInstanceAtATime)
{
    struct sigaction custom {};
    custom.sa_handler = ignoreSignal;
    sigemptyset(&custom.sa_mask);
    struct sigaction saved {};
    sigaction(SIGTERM, &custom, &saved);
    {
        QuitSignals first;
        EXPECT_TRUE(first.isInstalled());
        QuitSignals second;
        // The second instance is destroyed first and must leave the handlers of the first alone.
        EXPECT_FALSE(second.isInstalled());
    }
    struct sigaction now {};
    // With no new action given, this only reads the current one.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &ignoreSignal);
    // Gives the process back the handler it had before the test.
    sigaction(SIGTERM, &saved, nullptr);
}
