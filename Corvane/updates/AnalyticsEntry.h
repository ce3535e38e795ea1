#pragma once

#include "Corvane/updates/AnalyticsEvent.h"
#include "CorvaneCore/base/Uuid.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::Analytics {

// One recorded event as it waits in the queue; it never changes once made.
struct Entry {
    Uuid id;
    AnalyticsEvent event;
    Uuid installID;
    std::string timestamp;
    std::string appVersion;
    std::string osVersion;
    std::string edition;
    bool isInternal = false;

    bool operator==(const Entry&) const = default;
};

// The wire name of an event ("first_run").
std::string_view wireName(AnalyticsEvent::Case event);

// The time of recording as sent: UTC, whole seconds, "2024-05-01T12:00:00Z".
std::string timestamp(std::chrono::system_clock::time_point time);

// One event as the service receives it: distinct_id, timestamp, properties, event. The
// entry's own id is not sent; "internal" appears only when true.
std::string payload(const Entry& entry);
// One send: {"api_key":token,"batch":[payloads in order]}.
std::string batch(std::string_view token, const std::vector<Entry>& entries);
// One payload and a line feed, for the log file.
std::string logLine(const Entry& entry);

// The queue file: the entries as a JSON array, oldest first.
std::string queueFile(const std::vector<Entry>& entries);
// Reads a queue file, strictly: one element that is not a whole entry makes the whole file
// unreadable. Members of other names are ignored; an id seen again keeps its first entry.
std::optional<std::vector<Entry>> readQueueFile(std::string_view bytes);

} // namespace corvane::Analytics
