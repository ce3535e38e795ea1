#pragma once

#include <functional>

namespace corvane {

struct AnalyticsEvent;

// What a model records usage events through, without knowing whether analytics is on. A
// recorder is copied freely; a recorder with no record operation records nothing.
struct AnalyticsRecorder {
    std::function<void(const AnalyticsEvent&)> record;
};

} // namespace corvane
