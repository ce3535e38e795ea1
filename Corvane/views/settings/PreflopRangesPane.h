#pragma once

#include "Corvane/components/design/Palette.h"
#include "Corvane/ranges/StrengthGroupsState.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace corvane {

class MacToggle;
class Preferences;
class SettingsSection;
class Theme;

// The "Type rows in Analysis" section: a switch per preflop type family, saying whether its
// rows show among the Type rows of the Analysis. The switches show the stored strength groups
// as last read, read again whenever the stored text changes; a switch writes a fresh load of
// the document with only its own family's entry changed.
class PreflopRangesPane final : public QWidget {
    Q_OBJECT

public:
    // The wash lies behind every row while the query matches the families.
    PreflopRangesPane(Preferences& defaults, std::optional<NamedColor> wash, const Theme& theme,
                      QWidget* parent = nullptr);

    SettingsSection* section() const { return mSection; }
    // The switches, in family order.
    const std::vector<MacToggle*>& switches() const { return mSwitches; }
    // The document as last read.
    const StrengthGroupsState& shown() const { return mShown; }

private:
    void reload();
    bool isShown(const QString& family) const;
    void setShown(const QString& family, bool on);

    Preferences& mDefaults;
    StrengthGroupsState mShown;
    SettingsSection* mSection = nullptr;
    std::vector<MacToggle*> mSwitches;
};

} // namespace corvane
