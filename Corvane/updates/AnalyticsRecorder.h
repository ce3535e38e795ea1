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
    // The first-launch answer, where the client can take it: records the first run, stores the
    // sheet as no longer owed and sends the queue. Without it the first launch records the event
    // itself.
    std::function<void(HeardFrom)> finishFirstLaunch = {};
};

} // namespace corvane
