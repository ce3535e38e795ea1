/*
 * Checks that jobs run on pool threads, that their results run on the thread of the application,
 * and that results are dropped once the context object is destroyed. Posted results wait in the
 * event queue, so each test creates its own QCoreApplication and pumps it with processEvents.
 */
#include "Corvane/platform/QtExecutor.h"
#include "CorvaneCore/base/ThreadPool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace corvane;

TEST(QtExecutor, RunsJobsOffTheGuiThreadAndResultsOnIt)
{
    // QCoreApplication keeps referring to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject context;
    ThreadPool pool(2);
    const auto executor = makeQtExecutor(pool, &context);

    std::atomic<bool> ranInBackground{false};
    // Needs no atomic: the posted result writes it inside processEvents, on the same thread that
    // polls it below.
    QThread* publishedOn = nullptr;
    executor->runInBackground([&] {
        ranInBackground = QThread::currentThread() != app.thread();
        executor->postToMain([&] { publishedOn = QThread::currentThread(); });
    });

    QElapsedTimer timer;
    timer.start();
    // The five second limit turns a lost result into a failed test instead of an endless wait.
    while (!publishedOn && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(ranInBackground);
    EXPECT_EQ(publishedOn, app.thread());
}

TEST(QtExecutor, DropsResultsOnceItsContextIsGone)
{
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto context = std::make_unique<QObject>();
    ThreadPool pool(1);
    const auto executor = makeQtExecutor(pool, context.get());

    bool published = false;
    // Still queued when the context goes, so it must be discarded; the later post finds no context
    // at all.
    executor->postToMain([&] { published = true; });
    context.reset();
    QCoreApplication::processEvents();
    executor->postToMain([&] { published = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(published);
}

TEST(QtExecutor, BackgroundPostsRaceTheContextsEndSafely)
{
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    auto context = std::make_unique<QObject>();
    ThreadPool pool(4);
    std::atomic<int> ran{0};
    {
        const auto executor = makeQtExecutor(pool, context.get());
        std::atomic<bool> started{false};
        for (int j = 0; j < 4; ++j)
            executor->runInBackground([&] {
                started = true;
                for (int i = 0; i < 2000; ++i)
                    executor->postToMain([&] { ++ran; });
            });
        // Waits for a running job, so that the context ends while posting is under way.
        while (!started)
            QThread::yieldCurrentThread();
        QCoreApplication::processEvents();
        // The context goes while the jobs still post; the executor then waits for them.
        context.reset();
    }
    const int before = ran;
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, before);
    // Four jobs post 2000 results each. How many ran before the context ended depends on timing,
    // so only the upper bound is fixed.
    EXPECT_LE(ran, 8000);
}
