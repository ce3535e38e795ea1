#pragma once

namespace corvane {

class SettingsPaneContext;
class SettingsPaneFrame;

// One pane of the settings window: what it shows under the no-match note. The window keeps each
// pane for as long as it lives and asks it to fill the frame whenever the pane shows or the
// query changes; the pane reads the search and the stored preferences from the context.
class SettingsPaneContent {
public:
    SettingsPaneContent() = default;
    SettingsPaneContent(const SettingsPaneContent&) = delete;
    SettingsPaneContent& operator=(const SettingsPaneContent&) = delete;
    virtual ~SettingsPaneContent() = default;

    virtual void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) = 0;
};

} // namespace corvane
