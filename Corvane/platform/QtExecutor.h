#pragma once

#include "CorvaneCore/base/Executor.h"

#include <memory>

class QObject;

namespace corvane {

class ThreadPool;

// The application's executor: background jobs on the given pool, results queued onto the
// thread of the given context object (the GUI thread). Results posted after the context is
// destroyed are dropped. The pool must outlive the executor, which waits for its jobs.
std::unique_ptr<Executor> makeQtExecutor(ThreadPool& pool, QObject* mainContext);

} // namespace corvane
