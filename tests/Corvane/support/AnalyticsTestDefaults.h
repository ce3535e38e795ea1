/*
 * Stands in for the analytics worker's stored preferences. The overrides read and write public
 * fields directly, so a test can set a starting state and later inspect what came through the
 * interface.
 */
#pragma once

#include "Corvane/updates/AnalyticsWorker.h"

#include <optional>
#include <string>

namespace corvane::test {

// The analytics worker's preferences, held in memory and set as a test needs them.
struct AnalyticsTestDefaults final : Analytics::Defaults {
    // Empty until set, so a choice never made can be told from a stored false.
    std::optional<bool> share;
    std::optional<std::string> install;
    bool internal = false;
    bool sheetPending = false;

    std::optional<bool> shareUsageData() const override { return share; }
    void setShareUsageData(bool value) override { share = value; }
    std::optional<std::string> installID() const override { return install; }
    void setInstallID(const std::string& id) override { install = id; }
    bool isInternal() const override { return internal; }
    bool isFirstLaunchSheetPending() const override { return sheetPending; }
    void setFirstLaunchSheetPending(bool pending) override { sheetPending = pending; }
};

} // namespace corvane::test
