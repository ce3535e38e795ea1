#pragma once

#include "Corvane/app/SettingsPane.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace corvane {

// Stand-ins for what the main window asks of the settings window until it is built: the same
// names and answers, the least behaviour.

// The settings window's content: takes the pending pane each time it is shown.
class SettingsPaneStandIn final : public QWidget {
    Q_OBJECT

public:
    explicit SettingsPaneStandIn(QWidget* parent = nullptr);

    // The pane on show; none when none was asked for.
    std::optional<SettingsPane> pane() const { return mPane; }
    // Takes the requested pane now, for a window brought forward while already shown.
    void takeRequestedPane();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<SettingsPane> mPane;
};

} // namespace corvane
