/*
 * Draws a magnifying glass in the secondary text colour over its whole square, and repaints when
 * the appearance changes.
 */
#include "Corvane/views/settings/SettingsSearchMark.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Symbol.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QPainter>

#include <cmath>

namespace corvane {

SettingsSearchMark::SettingsSearchMark(const Theme& theme, QWidget* parent) : QWidget(parent), mTheme(theme)
{
    // The size is rounded up so that a fractional text size still fits: 10.5 would give a square
    // of 11.
    setFixedSize(int(std::ceil(TypeStyle::caption.size)), int(std::ceil(TypeStyle::caption.size)));
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

void SettingsSearchMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintSymbol(painter, Symbol::magnifyingGlass, QRectF(rect()), Palette::textSecondary.resolve(mTheme.appearance()));
}

} // namespace corvane
