/*
 * Fills its whole area with the divider colour of the current appearance, and schedules a repaint
 * when the theme's appearance or the opacity changes.
 */
#include "Corvane/components/design/Divider.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QPainter>

namespace corvane {

Divider::Divider(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    setFixedHeight(1);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void Divider::setOpacity(double opacity)
{
    // An unchanged value returns early, so setting it again costs no repaint.
    if (opacity == mOpacity)
        return;
    mOpacity = opacity;
    update();
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(mOpacity);
    painter.fillRect(rect(), Palette::divider.resolve(mTheme.appearance()));
}

} // namespace corvane
