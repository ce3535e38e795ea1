#pragma once

#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/views/settings/SettingsRowChrome.h"

#include <optional>
#include <vector>

namespace corvane {

class Theme;

// A line of the tag lists: its parts side by side, centred, in the settings row chrome, with
// its top hairline painted by the line itself, so a long list places no hairlines of its own.
class TagListLine final : public SettingsRowChrome {
public:
    TagListLine(const std::vector<QWidget*>& parts, int spacing, std::optional<HomeTagRegistry::Entry> entry,
                const Theme& theme);

    const std::optional<HomeTagRegistry::Entry>& entry() const { return mEntry; }
    // Over every line but a list's first.
    void setHairline(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QWidget* lineContent(const std::vector<QWidget*>& parts, int spacing);

    std::optional<HomeTagRegistry::Entry> mEntry;
    const Theme& mTheme;
    bool mHairline = true;
};

} // namespace corvane
