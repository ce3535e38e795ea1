/*
 * Fills a thin widget with the divider colour of the current appearance and repaints when the
 * appearance changes.
 */
#include "Corvane/views/settings/SettingsRowDivider.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"

#include <QPainter>

namespace corvane {

SettingsRowDivider::SettingsRowDivider(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    // The hairline covers the last line of the row above, so mouse events must pass through to
    // what lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsRowDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::divider.resolve(mTheme.appearance()));
}

} // namespace corvane
