#pragma once

#include <QWidget>

namespace corvane {

class Theme;

// The sidebar's fill up to the window's edges, with the separator along its right edge.
class SettingsSidebarFill final : public QWidget {
public:
    SettingsSidebarFill(const Theme& theme, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Theme& mTheme;
};

} // namespace corvane
