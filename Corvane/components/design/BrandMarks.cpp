/*
 * Draws the brand tile and the brand word with QPainter, in colours looked up for the current
 * appearance. The tile's measures are all fractions of its side, so one function paints it for
 * both widgets at their different sizes. Both widgets fix their size from their own sizeHint when
 * constructed, then centre the drawing in that whole-pixel box. The theme is held by reference and
 * must outlive the widgets; its appearanceChanged signal triggers a repaint, and the colours are
 * resolved again at that point.
 */
#include "Corvane/components/design/BrandMarks.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

const QString brandWord = u"Corvane"_s;
constexpr qsizetype plainLetters = 4; // "Corv" in the text colour, "ane" in the accent

} // namespace

BrandTileGeometry BrandTileGeometry::of(double side)
{
    const double inner = 0.56 * side;
    // A side of 100 gives a corner radius of 22, an inner square of 56, an inner radius of 12.32
    // and a stroke of 6.44.
    return {side, 0.22 * side, inner, 0.22 * inner, 0.115 * inner};
}

QPainterPath brandDiagonalHalf(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.bottomLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.bottomRight());
    path.closeSubpath();
    return path;
}

void paintBrandTile(QPainter& painter, const QRectF& square, Appearance appearance)
{
    const BrandTileGeometry g = BrandTileGeometry::of(square.width());
    const QRectF inner(square.center() - QPointF(g.inner / 2, g.inner / 2), QSizeF(g.inner, g.inner));
    const QColor ink = Palette::onAccent.resolve(appearance);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent.resolve(appearance));
    painter.drawRoundedRect(square, g.cornerRadius, g.cornerRadius);

    QPainterPath innerSquare;
    innerSquare.addRoundedRect(inner, g.innerRadius, g.innerRadius);
    // The triangle's sharp lower-right corner would stick out past the rounded outline, so only
    // its overlap with the rounded square is filled.
    painter.fillPath(brandDiagonalHalf(inner).intersected(innerSquare), ink);

    QPen pen(ink, g.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on this path, so half of its width lies outside the inner square.
    painter.drawPath(innerSquare);
    painter.restore();
}

BrandTileMark::BrandTileMark(double size, const Theme& theme, QWidget* parent)
    : QWidget(parent), mSize(size), mTheme(theme)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QSize BrandTileMark::sizeHint() const
{
    // Rounds up so a fractional mark is not cut off: 22.5 gives a 23-pixel widget with 0.25 free
    // on each side.
    const int side = int(std::ceil(mSize));
    return {side, side};
}

void BrandTileMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPointF corner((width() - mSize) / 2, (height() - mSize) / 2);
    paintBrandTile(painter, QRectF(corner, QSizeF(mSize, mSize)), mTheme.appearance());
}

CorvaneBrandMark::CorvaneBrandMark(double markSize, double fontSize, const Theme& theme, QWidget* parent)
    : QWidget(parent), mMarkSize(markSize), mFontSize(fontSize), mTheme(theme)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(brandWord);
    setFixedSize(sizeHint());
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
}

QFont CorvaneBrandMark::wordFont() const
{
    // The style's font takes a scale factor, so the wanted size is divided by the nominal one: 26
    // over 13 asks for 2.
    return TypeStyle::bodyStrong.font(mFontSize / TypeStyle::bodyStrong.size, QFont::Bold);
}

double CorvaneBrandMark::wordWidth() const
{
    return QFontMetricsF(wordFont()).horizontalAdvance(brandWord);
}

double CorvaneBrandMark::wordHeight() const
{
    return QFontMetricsF(wordFont()).height();
}

QSize CorvaneBrandMark::sizeHint() const
{
    const double width = mMarkSize + spacing() + wordWidth();
    const double height = std::max(mMarkSize, wordHeight());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QRectF CorvaneBrandMark::tileRect() const
{
    return {0, (height() - mMarkSize) / 2, mMarkSize, mMarkSize};
}

QRectF CorvaneBrandMark::wordRect() const
{
    return {mMarkSize + spacing(), (height() - wordHeight()) / 2, wordWidth(), wordHeight()};
}

void CorvaneBrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Appearance appearance = mTheme.appearance();
    paintBrandTile(painter, tileRect(), appearance);

    const QFont font = wordFont();
    const QFontMetricsF metrics(font);
    const QRectF word = wordRect();
    // Drawing text at a point places the baseline there, not the top, so the ascent is added.
    const QPointF baseline(word.left(), word.top() + metrics.ascent());
    const QString plain = brandWord.first(plainLetters);
    painter.setFont(font);
    painter.setPen(Palette::textPrimary.resolve(appearance));
    painter.drawText(baseline, plain);
    painter.setPen(Palette::accent.resolve(appearance));
    painter.drawText(baseline + QPointF(metrics.horizontalAdvance(plain), 0), brandWord.sliced(plainLetters));
}

} // namespace corvane
