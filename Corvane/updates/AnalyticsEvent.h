#pragma once

#include "Corvane/app/HeardFrom.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

// One usage event: its case and the payload that case carries.
struct AnalyticsEvent {
    enum class Case : std::uint8_t {
        firstRun,
        appOpened,
        updateInstalled,
        spotCreated,
        analysisOpened,
        equityRun,
        rangeImported,
        folderOrTagCreated
    };
    using HeardFrom = corvane::HeardFrom;
    // What folderOrTagCreated created.
    enum class Kind : std::uint8_t { folder, tag };

    Case event = Case::appOpened;
    std::optional<HeardFrom> heardFrom;
    // updateInstalled: the previous and the running version.
    std::string from;
    std::string to;
    std::optional<Kind> kind;

    static AnalyticsEvent firstRun(HeardFrom heardFrom) { return {Case::firstRun, heardFrom, {}, {}, {}}; }
    static AnalyticsEvent spotCreated() { return {Case::spotCreated, {}, {}, {}, {}}; }
    static AnalyticsEvent folderOrTagCreated(Kind kind) { return {Case::folderOrTagCreated, {}, {}, {}, kind}; }

    bool operator==(const AnalyticsEvent&) const = default;
};

} // namespace corvane
