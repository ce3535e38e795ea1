/*
 * Fills the widget with the window background and a one-pixel border line, resolving both colours
 * at each paint so an appearance change needs only a repaint.
 */
#include "Corvane/views/settings/SettingsSidebarFill.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QPainter>

namespace corvane {

SettingsSidebarFill::SettingsSidebarFill(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsSidebarFill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance appearance = mTheme.appearance();
    painter.fillRect(rect(), Palette::windowBackground.resolve(appearance));
    // Painted second, or the background would cover it; at width 200 it fills column 199.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), Palette::border.resolve(appearance));
}

} // namespace corvane
