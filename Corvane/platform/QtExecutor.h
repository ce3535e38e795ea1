#pragma once

#include "CorvaneCore/base/Executor.h"

#include <memory>

class QObject;

namespace corvane {

// The application's executor: background jobs on the shared pool, results queued
// onto the thread of the given context object (the GUI thread).
std::unique_ptr<Executor> makeQtExecutor(QObject* mainContext);

} // namespace corvane
