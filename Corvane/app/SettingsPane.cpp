/*
 * Keeps one pending settings pane in a process-wide object, storing it before the signal goes out
 * so that a directly connected slot can already take it.
 */
#include "Corvane/app/SettingsPane.h"

#include <utility>

namespace corvane {

SettingsPaneRequests& SettingsPaneRequests::shared()
{
    static SettingsPaneRequests requests;
    return requests;
}

std::optional<SettingsPane> SettingsPaneRequests::takePending()
{
    return std::exchange(mPending, std::nullopt);
}

void SettingsPaneRequests::request(SettingsPane pane)
{
    mPending = pane;
    emit paneRequested();
}

} // namespace corvane
