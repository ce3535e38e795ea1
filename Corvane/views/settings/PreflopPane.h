#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

namespace corvane {

class AppSettings;

// The Preflop pane: the preflop range families shown, then the Top % ranking section.
class PreflopPane final : public SettingsPaneContent {
public:
    explicit PreflopPane(AppSettings& settings) : mSettings(settings) {}

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;

private:
    AppSettings& mSettings;
};

} // namespace corvane
