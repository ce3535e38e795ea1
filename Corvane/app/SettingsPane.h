#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
// clang-format on

#include "CorvaneCore/base/RawValueTable.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The panes of the settings window.
enum class SettingsPane : std::uint8_t { appearance, home, spot, analysis, preflop, strengthGroups, privacyUpdates };

inline constexpr auto settingsPaneTexts = rawValueTable<SettingsPane>(
    "Appearance", "Home", "Spot", "Analysis", "Preflop", "Strength Groups", "Privacy & Updates");

constexpr std::string_view rawValue(SettingsPane pane)
{
    return settingsPaneTexts.text(pane);
}

// The pane the settings window shows next. A caller sets the pending pane and sends the
// request; the window takes the pane when it is shown, and on each request while it is open.
class SettingsPaneRequests final : public QObject {
    Q_OBJECT

public:
    static SettingsPaneRequests& shared();

    std::optional<SettingsPane> pending() const { return mPending; }
    void setPending(std::optional<SettingsPane> pane) { mPending = pane; }
    // The pending pane, which is none afterwards.
    std::optional<SettingsPane> takePending();
    // Sets the pending pane, then sends the request.
    void request(SettingsPane pane);

signals:
    void paneRequested();

private:
    std::optional<SettingsPane> mPending;
};

} // namespace corvane
