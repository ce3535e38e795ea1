#include "Corvane/platform/QtExecutor.h"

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
    int argc = 1;
    char name[] = "tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QObject context;
    const auto executor = makeQtExecutor(&context);

    std::atomic<bool> ranInBackground{false};
    QThread* publishedOn = nullptr;
    executor->runInBackground([&] {
        ranInBackground = QThread::currentThread() != app.thread();
        executor->postToMain([&] { publishedOn = QThread::currentThread(); });
    });

    QElapsedTimer timer;
    timer.start();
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
    const auto executor = makeQtExecutor(context.get());

    bool published = false;
    executor->postToMain([&] { published = true; });
    context.reset();
    QCoreApplication::processEvents();
    executor->postToMain([&] { published = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(published);
}
