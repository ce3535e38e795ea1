#pragma once

#include "Corvane/components/design/Palette.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace corvane {

class MacToggle;
class SettingsSection;
class SettingsUsageData;
class Theme;

// The usage-data section: the switch of anonymous usage data and the privacy policy's link.
class SettingsUsageDataCard final : public QWidget {
    Q_OBJECT

public:
    SettingsUsageDataCard(SettingsUsageData& model, std::optional<NamedColor> wash, const Theme& theme,
                          QWidget* parent = nullptr);

    // What the card says of a build that sends no usage data.
    static QString nothingSentText();

    SettingsSection* section() const { return mSection; }
    MacToggle* sharingSwitch() const { return mSwitch; }
    QLabel* privacyLink() const { return mLink; }

private:
    SettingsSection* mSection = nullptr;
    MacToggle* mSwitch = nullptr;
    QLabel* mLink = nullptr;
};

} // namespace corvane
