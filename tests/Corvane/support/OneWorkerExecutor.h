#pragma once

#include "Corvane/platform/QtExecutor.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/ThreadPool.h"

#include <QObject>
#include <QTest>

#include <memory>

namespace corvane::test {

// The application's executor over one worker, so background jobs run in the order given and
// their results come back on later turns of the test's event loop. Make it while the test's
// application lives.
class OneWorkerExecutor {
public:
    OneWorkerExecutor() : mContext(std::make_unique<QObject>()), mExecutor(makeQtExecutor(mPool, mContext.get())) {}
    ~OneWorkerExecutor()
    {
        mExecutor.reset();
        mContext.reset();
    }

    Executor& executor() { return *mExecutor; }

    // Returns once every job given so far has run and what it posted has been handled.
    bool settle()
    {
        bool done = false;
        mExecutor->runInBackground([this, &done] { mExecutor->postToMain([&done] { done = true; }); });
        return QTest::qWaitFor([&done] { return done; }, 20'000);
    }

private:
    ThreadPool mPool{1};
    std::unique_ptr<QObject> mContext;
    std::unique_ptr<Executor> mExecutor;
};

} // namespace corvane::test
