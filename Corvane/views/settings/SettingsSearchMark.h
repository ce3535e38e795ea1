#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// The magnifying glass before the search field, at the caption size.
class SettingsSearchMark final : public QWidget {
public:
    SettingsSearchMark(const Theme& theme, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
};

} // namespace corvane
