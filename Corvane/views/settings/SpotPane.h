#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

namespace corvane {

// The Spot pane: which seat a new spot starts with.
class SpotPane final : public SettingsPaneContent {
public:
    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;
};

} // namespace corvane
