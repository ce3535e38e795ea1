#pragma once

#include "CorvaneCore/base/Executor.h"

#include <functional>
#include <memory>

class QObject;

namespace corvane {

class ThreadPool;

// The application's executor: background jobs on the given pool, results queued onto the
// thread of the given context object (the GUI thread). Results posted after the context is
// destroyed are dropped. The pool must outlive the executor, which waits for its jobs.
std::unique_ptr<Executor> makeQtExecutor(ThreadPool& pool, QObject* mainContext);

// Hands jobs from any thread to the thread of mainContext. Copies may outlive the context:
// jobs posted or still queued once it is destroyed are dropped.
std::function<void(Executor::Job)> mainThreadPoster(QObject* mainContext);

} // namespace corvane
