#pragma once

#include "Corvane/views/settings/SettingsPaneContent.h"

namespace corvane {

class UndoCenter;

// The Strength Groups pane: the strength-groups view, whose editor opens over the window.
class StrengthGroupsPane final : public SettingsPaneContent {
public:
    // Without an undo centre the editor does not open.
    explicit StrengthGroupsPane(UndoCenter* undo) : mUndo(undo) {}

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;

private:
    UndoCenter* mUndo;
};

} // namespace corvane
