#pragma once

#include "Corvane/views/settings/SettingsRowChrome.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace corvane {

class MacToggle;
class SettingsText;
class Theme;
template<typename T>
struct Binding;

// One setting on a card: its title, an optional caption under it that wraps, and its control
// at its own size on the right. A row that is not enabled dims its words, never its control.
class SettingsRow final : public SettingsRowChrome {
    Q_OBJECT

public:
    static constexpr int minimumHeight = 22;
    static constexpr double disabledOpacity = 0.45;

    SettingsRow(const QString& title, const std::optional<QString>& caption, bool isEnabled, QWidget* control,
                const Theme& theme, QWidget* parent = nullptr);

    SettingsText* title() const { return mTitle; }
    SettingsText* caption() const { return mCaption; }
    QWidget* labels() const { return mLabels; }
    QWidget* control() const { return mControl; }
    // The opacity of the title and caption.
    double labelOpacity() const;
    // Dims the words of a row that is not enabled, or shows them in full again.
    void setRowEnabled(bool isEnabled);

private:
    SettingsText* mTitle = nullptr;
    SettingsText* mCaption = nullptr;
    QWidget* mLabels = nullptr;
    QWidget* mControl = nullptr;
};

// The switch of a settings row: regular size, enabled unless it is given why not; the row shows
// the title and caption, the switch carries them for a screen reader.
MacToggle* settingsRowSwitch(const QString& title, const std::optional<QString>& caption, Binding<bool> binding,
                             const Theme& theme, const std::optional<QString>& whyDisabled = std::nullopt);

} // namespace corvane
