#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

namespace corvane {

// The Analysis pane: a row per setting of the Analysis catalogue, consecutive settings of one
// heading in one section. A row that needs another setting is disabled while that one is off.
class AnalysisPane final : public SettingsPaneContent {
public:
    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;
};

} // namespace corvane
