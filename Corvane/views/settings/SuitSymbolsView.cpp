/*
 * Draws the four suit symbols in a row and blends their colours when the colouring changes.
 * setMode records the old and new modes and restarts the animation; each animation step asks for a
 * repaint, and paintEvent gets every colour from symbolColor. Colours are resolved anew each time,
 * so an appearance change needs only a repaint.
 */
#include "Corvane/views/settings/SuitSymbolsView.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/ranges/SuitHelpers.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Both arrays share one order, since a symbol's index also picks its suit and colour.
constexpr std::array<Suit, 4> shownSuits{Suit::spades, Suit::hearts, Suit::diamonds, Suit::clubs};
const std::array<QString, 4> suitSymbols{u"\u2660"_s, u"\u2665"_s, u"\u2666"_s, u"\u2663"_s};

const NamedColor& paletteColor(SuitColor color)
{
    switch (color) {
    case SuitColor::spade: return Palette::suitBlack;
    case SuitColor::heart: return Palette::suitRed;
    case SuitColor::diamond: return Palette::suitBlue;
    case SuitColor::club: return Palette::suitGreen;
    }
    return Palette::suitBlack;
}

// Blends each channel linearly: 0.2 to 0.8 at t = 0.5 gives 0.5. Alpha is not carried over, so the
// result is opaque.
QColor mixed(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

SuitSymbolsView::SuitSymbolsView(CardColorMode mode, const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme), mMode(mode), mFrom(mode)
{
    mRecolor.setStartValue(0.0);
    mRecolor.setEndValue(1.0);
    mRecolor.setDuration(recolorMilliseconds);
    mRecolor.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&mRecolor, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    setAccessibleName(u"Suit colors"_s);
}

void SuitSymbolsView::setMode(CardColorMode mode)
{
    if (mode == mMode)
        return;
    // A change in the middle of a recolour starts from the colouring that was being left.
    mFrom = mMode;
    mMode = mode;
    // Starting an animation that is already running does nothing, so it is stopped first to begin
    // again from 0.
    mRecolor.stop();
    mRecolor.start();
}

std::array<QColor, 4> SuitSymbolsView::colorsOf(CardColorMode mode) const
{
    std::array<QColor, 4> colors;
    for (std::size_t i = 0; i < shownSuits.size(); ++i)
        colors[i] = paletteColor(suitColor(shownSuits[i], mode)).resolve(mTheme.appearance());
    return colors;
}

QColor SuitSymbolsView::symbolColor(int index) const
{
    const auto to = colorsOf(mMode)[std::size_t(index)];
    // At rest the blend is skipped and mFrom has no effect, which is why it may keep an old mode.
    if (mRecolor.state() != QAbstractAnimation::Running)
        return to;
    return mixed(colorsOf(mFrom)[std::size_t(index)], to, mRecolor.currentValue().toDouble());
}

QSize SuitSymbolsView::sizeHint() const
{
    const QFontMetricsF metrics(TypeStyle::body.font());
    double width = 0;
    for (const QString& symbol : suitSymbols)
        width += metrics.horizontalAdvance(symbol);
    // Four symbols have three gaps, 21 in all; advances adding up to 40.8 give 61.8, rounded up to
    // 62 so that the last symbol is not cut.
    width += spacing * double(suitSymbols.size() - 1);
    return {int(std::ceil(width)), int(std::ceil(TypeStyle::body.lineHeight))};
}

void SuitSymbolsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = TypeStyle::body.font();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    double x = 0;
    for (std::size_t i = 0; i < suitSymbols.size(); ++i) {
        // The same font and advances as in sizeHint, so the symbols fill the hinted width.
        const double advance = metrics.horizontalAdvance(suitSymbols[i]);
        painter.setPen(symbolColor(int(i)));
        painter.drawText(QRectF(x, 0, advance, height()), Qt::AlignCenter, suitSymbols[i]);
        x += advance + spacing;
    }
}

} // namespace corvane
