#include "Corvane/app/AppIcon.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace corvane::AppIcon {

namespace {

constexpr double tileFraction = 103.0 / 128.0;
constexpr double tileCornerFraction = 0.2237;

// The mark on the 400-unit grid, over the whole square (0, 0, size, size), y growing upwards.
void drawMark(QPainter& painter, double size)
{
    painter.fillRect(QRectF(0, 0, size, size), markColor());
    const double u = size / 400;
    const QRectF mark(88 * u, 88 * u, 224 * u, 224 * u);
    QPainterPath rounded;
    rounded.addRoundedRect(mark, 49.28 * u, 49.28 * u);

    // With y upwards the rectangle's top() is its lower edge.
    QPainterPath half;
    half.moveTo(mark.left(), mark.top());
    half.lineTo(mark.right(), mark.bottom());
    half.lineTo(mark.right(), mark.top());
    half.closeSubpath();
    painter.fillPath(half.intersected(rounded), inkColor());

    // The stroke is not clipped: half of it lies outside the rounded square.
    painter.setPen(QPen(inkColor(), 25.76 * u));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
}

} // namespace

QColor markColor()
{
    return QColor::fromRgb(73, 113, 105);
}

QColor inkColor()
{
    return QColor::fromRgb(255, 255, 255);
}

QImage render(int size)
{
    if (size <= 0)
        return {};
    QImage image(size, size, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    const double tile = size * tileFraction;
    const double margin = (size - tile) / 2;
    QImage mark(size, size, QImage::Format_RGBA8888_Premultiplied);
    mark.fill(Qt::transparent);
    {
        QPainter painter(&mark);
        painter.setRenderHint(QPainter::Antialiasing);
        // y grows upwards, as the icon's geometry is written.
        painter.translate(0, size);
        painter.scale(1, -1);
        painter.translate(margin, margin);
        painter.scale(tileFraction, tileFraction);
        drawMark(painter, size);
    }

    // Only the tile shows, with antialiased edges; the centred tile is the same either way up.
    const double corner = tile * tileCornerFraction;
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(margin, margin, tile, tile), corner, corner);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(tilePath, QBrush(mark));
    return image;
}

QIcon icon()
{
    QIcon result;
    for (int size : hicolorSizes)
        result.addPixmap(QPixmap::fromImage(render(size)));
    return result;
}

bool writeHicolorIcons(const QString& themeFolder, const QString& name)
{
    for (int size : hicolorSizes) {
        const QString folder = QDir(themeFolder).filePath(u"%1x%1/apps"_s.arg(size));
        if (!QDir().mkpath(folder) || !render(size).save(QDir(folder).filePath(name + u".png"_s), "PNG"))
            return false;
    }
    return true;
}

} // namespace corvane::AppIcon
