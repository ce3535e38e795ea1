#pragma once

#include "CorvanePersistence/startup/SystemLog.h"

#include <string>

namespace corvane::fuzz {

// Sends the log's lines nowhere, once per process: a run would otherwise print a line for every
// input the code under test turns away.
inline void quietLog()
{
    static const bool quiet = [] {
        SystemLog::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
}

} // namespace corvane::fuzz
