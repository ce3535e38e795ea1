/*
 * Measures and draws one row: three swatches with a count, three more with a second count, then an
 * optional third. layout() alone decides the positions, and paint(), sizeHint() and paintEvent()
 * all take them from it, so measured and drawn places agree for the same counts and scale. The
 * widget adds only its stored counts and environment to the static functions, which work without
 * one.
 */
#include "Corvane/components/poker/NextCardLegend.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// font() and layout() share this style, so the row height belongs to the font that is drawn.
const TypeStyle& legendStyle()
{
    return TypeStyle::caption;
}

// Returning null for any other object leaves it to Qt's remaining factories.
QAccessibleInterface* nextCardLegendAccessible(const QString&, QObject* object)
{
    auto* legend = qobject_cast<NextCardLegend*>(object);
    return legend ? new QAccessibleWidget(legend, QAccessible::StaticText) : nullptr;
}

// Three swatches from x on, centred on a row of the given height.
std::array<QRectF, 3> swatchRow(double x, double rowHeight, double ws)
{
    std::array<QRectF, 3> swatches;
    const double top = (rowHeight - NextCardLegend::swatchHeight * ws) / 2;
    for (QRectF& swatch : swatches) {
        swatch = {x, top, NextCardLegend::swatchWidth * ws, NextCardLegend::swatchHeight * ws};
        // At ws 1 the swatches start 0, 12 and 24 after the first x.
        x += (NextCardLegend::swatchWidth + NextCardLegend::swatchSpacing) * ws;
    }
    return swatches;
}

void paintSwatch(QPainter& painter, const QRectF& swatch, const NamedColor& color, double opacity, double ws,
                 Appearance appearance)
{
    const double radius = NextCardLegend::swatchRadius * ws;
    QPainterPath shape;
    shape.addRoundedRect(swatch, radius, radius);
    // The same surface lies under a grid tile's tint, so a swatch shows its shade over the same
    // base.
    painter.fillPath(shape, Palette::surface.resolve(appearance));
    QColor shade = color.resolve(appearance);
    shade.setAlphaF(float(opacity));
    painter.fillPath(shape, shade);
    // The border runs half its width inside the swatch, so its corners shrink by as much: 2
    // becomes 1.5 at ws 1. The lower bound keeps a very small scale from giving a negative radius.
    const double inner = std::max(0.0, radius - NextCardLegend::swatchBorder / 2);
    QPainterPath edge;
    edge.addRoundedRect(NextCardLegend::swatchEdge(swatch), inner, inner);
    painter.strokePath(edge, QPen(Palette::textTertiary.resolve(appearance), NextCardLegend::swatchBorder));
}

} // namespace

NextCardLegend::NextCardLegend(QString worse, QString better, std::optional<QString> same, const Theme& theme,
                               QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    // Qt drops its factories with the application object, and skips one it already has.
    QAccessible::installFactory(nextCardLegendAccessible);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { update(); });
    setCounts(std::move(worse), std::move(better), std::move(same));
}

void NextCardLegend::setCounts(QString worse, QString better, std::optional<QString> same)
{
    mCounts = {std::move(worse), std::move(better), std::move(same)};
    // The arguments have been moved from by now, so the name has to be built from mCounts.
    setAccessibleName(spokenText(mCounts));
    // New counts can change the width, and a repaint alone would not make the parent's layout ask
    // for the size hint again.
    updateGeometry();
    update();
}

QFont NextCardLegend::font(double ws)
{
    return legendStyle().font(ws, std::nullopt, true);
}

NextCardLegend::Layout NextCardLegend::layout(const Counts& counts, double ws)
{
    const QFontMetricsF metrics(font(ws));
    // The taller of text line and swatch sets the height, and both are centred in it.
    const double height = std::max(legendStyle().lineHeightAt(ws), swatchHeight * ws);
    const double strip = (3 * swatchWidth + 2 * swatchSpacing) * ws;
    const double space = spacing * ws;
    const auto text = [&](double x, const QString& shown) {
        return QRectF(x, 0, metrics.horizontalAdvance(shown), height);
    };
    Layout at;
    at.worseSwatches = swatchRow(0, height, ws);
    at.worse = text(strip + space, counts.worse);
    // At ws 1 the first count starts at 34 + 6 = 40. If it is 20 wide, these swatches start at 60
    // + 6 + 8 = 74 and end at 108, and their count starts at 114.
    at.betterSwatches = swatchRow(at.worse.right() + space + groupGap * ws, height, ws);
    at.better = text(at.betterSwatches.back().right() + space, counts.better);
    double right = at.better.right();
    if (counts.same) {
        at.same = text(right + space + groupGap * ws, *counts.same);
        right = at.same->right();
    }
    at.size = {right, height};
    return at;
}

// A 10 by 8 swatch gives a 9 by 7 rectangle, whose stroke reaches exactly to the swatch's edge.
QRectF NextCardLegend::swatchEdge(const QRectF& swatch)
{
    // The stroke runs half its width either side of this rectangle.
    const double half = swatchBorder / 2;
    return swatch.adjusted(half, half, -half, -half);
}

void NextCardLegend::paint(QPainter& painter, const QPointF& topLeft, const Counts& counts, double ws,
                           Appearance appearance)
{
    const Layout at = layout(counts, ws);
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t i = 0; i < strengths.size(); ++i) {
        paintSwatch(painter, at.worseSwatches[i], Palette::negative, strengths[i], ws, appearance);
        // Read backwards, the strengths mirror the first group: its first swatch has 0.85, this
        // group's first has 0.12.
        paintSwatch(painter, at.betterSwatches[i], Palette::positive, strengths[strengths.size() - 1 - i], ws,
                    appearance);
    }
    painter.setFont(font(ws));
    painter.setPen(Palette::textSecondary.resolve(appearance));
    const QFontMetricsF metrics(painter.font());
    const auto write = [&](const QRectF& place, const QString& text) {
        // Drawing at a point places the text's baseline there, not its top.
        painter.drawText(QPointF(place.left(), centredBaseline(place, metrics)), text);
    };
    write(at.worse, counts.worse);
    write(at.better, counts.better);
    if (at.same)
        write(*at.same, *counts.same);
    painter.restore();
}

QString NextCardLegend::spokenText(const Counts& counts)
{
    QStringList shown{counts.worse, counts.better};
    if (counts.same)
        shown << *counts.same;
    return shown.join(u", "_s);
}

QSize NextCardLegend::sizeHint() const
{
    const QSizeF size = layout(mCounts, mEnv.ws()).size;
    // Rounded up, since cutting off a fraction could clip the end of the last count.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void NextCardLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A widget taller than its hint centres the row vertically; spare width stays on the right.
    paint(painter, {0, (height() - layout(mCounts, mEnv.ws()).size.height()) / 2}, mCounts, mEnv.ws(),
          mEnv.appearance());
}

} // namespace corvane
