#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

namespace corvane {

class AppSettings;

// The Appearance pane: theme, card colours and range grid colours in one section, the window
// shape in another. Each control follows every later change of what it shows.
class AppearancePane final : public SettingsPaneContent {
public:
    explicit AppearancePane(AppSettings& settings) : mSettings(settings) {}

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;

private:
    AppSettings& mSettings;
};

} // namespace corvane
