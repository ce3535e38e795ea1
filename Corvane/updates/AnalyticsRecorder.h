#pragma once

#include "Corvane/app/HeardFrom.h"

#include <functional>

namespace corvane {

struct AnalyticsEvent;

// What a model records usage events through, without knowing whether analytics is on. A
// recorder is copied freely; a recorder with no record operation records nothing. Calls made
// on the GUI thread reach the client in the order they were made.
struct AnalyticsRecorder {
    std::function<void(const AnalyticsEvent&)> record;
    // Records the first-launch answer and lets sending begin; none when analytics is not active.
    std::function<void(HeardFrom)> finishFirstLaunch = {};
};

} // namespace corvane
