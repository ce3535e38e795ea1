/*
 * Paints a fixed-size meter in three layers: the track, the filled part and the marker. The rect
 * functions apply the current scale on every call, and paintEvent draws from them, so what they
 * report matches the picture. The two fractions are brought into range once, in the constructor,
 * and do not change afterwards.
 */
#include "Corvane/views/equity/EquityPriceMeter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// NaN and both infinities become 0, so positive infinity gives an empty meter, not a full one. The
// finite check is needed because std::clamp does not turn NaN into a number in range.
double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& color)
{
    if (rect.width() <= 0)
        return;
    // Half the shorter side keeps a narrow fill rounded within its own width: 3 wide and 8 high
    // gives a radius of 1.5, not 4.
    const double radius = std::min(rect.height(), rect.width()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

} // namespace

EquityPriceMeter::EquityPriceMeter(double fill, double mark, bool reaches, const Theme& theme, QWidget* parent)
    : QWidget(parent), mFill(unit(fill)), mMark(unit(mark)), mReaches(reaches), mEnv(this, theme)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Equity against the price"));
    // Makes the parent layout ask for sizeHint again, which the Fixed policies turn into the
    // actual size.
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { updateGeometry(); });
}

QRectF EquityPriceMeter::trackRect() const
{
    const double ws = mEnv.ws();
    // Centres the track on the marker: (16 - 8) / 2 leaves 4 points above and below it.
    const double top = (markerHeight - trackHeight) / 2 * ws;
    return {0, top, trackWidth * ws, trackHeight * ws};
}

QRectF EquityPriceMeter::fillRect() const
{
    QRectF track = trackRect();
    track.setWidth(track.width() * mFill);
    return track;
}

QRectF EquityPriceMeter::markerRect() const
{
    const double ws = mEnv.ws();
    // The mark sets the marker's left edge, not its centre: 0.25 puts it from 25 to 27 points.
    return {trackWidth * mMark * ws, 0, markerWidth * ws, markerHeight * ws};
}

QSize EquityPriceMeter::sizeHint() const
{
    // Rounding up keeps the last partial pixel: at a scale of 1.25 the width of 102 points gives
    // 127.5, so 128.
    const double ws = mEnv.ws();
    // The marker may stand past the trailing edge at a mark of 1.
    return {int(std::ceil((trackWidth + markerWidth) * ws)), int(std::ceil(markerHeight * ws))};
}

void EquityPriceMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    fillCapsule(painter, trackRect(), Palette::track.resolve(appearance));
    fillCapsule(painter, fillRect(), fillColor().resolve(appearance));
    const double radius = markerRadius * mEnv.ws();
    // The marker is painted last, so it stays visible over the fill.
    QPainterPath marker;
    marker.addRoundedRect(markerRect(), radius, radius);
    painter.fillPath(marker, Palette::textPrimary.resolve(appearance));
}

} // namespace corvane
