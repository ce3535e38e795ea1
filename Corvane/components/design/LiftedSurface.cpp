#include "Corvane/components/design/LiftedSurface.h"

#include "Corvane/components/design/Shadow.h"

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace corvane::LiftedSurface {

namespace {

// Three box blurs approximate a Gaussian (Kutskir, "Fastest Gaussian blur"): odd box widths
// chosen so that their variances add up to σ².
std::array<int, 3> boxRadii(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < n; ++i)
        radii[std::size_t(i)] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One box pass along each of `Rows` rows from `first` on; outside a row counts as zero. Each
// row's sum is one chain of additions, so the rows go side by side and their chains overlap.
template<int Rows>
void boxRowGroup(const float* in, float* out, int width, int first, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    const float* row[Rows];
    float* to[Rows];
    float sum[Rows];
    for (int r = 0; r < Rows; ++r) {
        row[r] = in + std::size_t(first + r) * std::size_t(width);
        to[r] = out + std::size_t(first + r) * std::size_t(width);
        sum[r] = 0;
        for (int x = 0; x <= radius && x < width; ++x)
            sum[r] += row[r][x];
    }
    for (int x = 0; x < width; ++x) {
        const bool enters = x + radius + 1 < width;
        const bool leaves = x - radius >= 0;
        for (int r = 0; r < Rows; ++r) {
            to[r][x] = sum[r] * scale;
            if (enters)
                sum[r] += row[r][x + radius + 1];
            if (leaves)
                sum[r] -= row[r][x - radius];
        }
    }
}

void boxRows(const float* in, float* out, int width, int height, int radius)
{
    constexpr int abreast = 8;
    int y = 0;
    for (; y + abreast <= height; y += abreast)
        boxRowGroup<abreast>(in, out, width, y, radius);
    for (; y < height; ++y)
        boxRowGroup<1>(in, out, width, y, radius);
}

// The same pass down each column, all columns at once a row at a time: every column's sum takes
// the same additions in the same order as a pass down it alone, and each step reads whole rows.
void boxColumns(const float* in, float* out, int width, int height, int radius, std::vector<float>& sums)
{
    const float scale = 1.0f / float(2 * radius + 1);
    const auto row = [&](const float* image, int y) { return image + std::size_t(y) * std::size_t(width); };
    sums.assign(std::size_t(width), 0.0f);
    for (int y = 0; y <= radius && y < height; ++y) {
        const float* line = row(in, y);
        for (int x = 0; x < width; ++x)
            sums[std::size_t(x)] += line[x];
    }
    for (int y = 0; y < height; ++y) {
        float* to = out + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            to[x] = sums[std::size_t(x)] * scale;
        if (y + radius + 1 < height) {
            const float* entering = row(in, y + radius + 1);
            for (int x = 0; x < width; ++x)
                sums[std::size_t(x)] += entering[x];
        }
        if (y - radius >= 0) {
            const float* leaving = row(in, y - radius);
            for (int x = 0; x < width; ++x)
                sums[std::size_t(x)] -= leaving[x];
        }
    }
}

void blur(std::vector<float>& alpha, int width, int height, double sigma)
{
    if (sigma <= 0.01)
        return;
    std::vector<float> scratch(alpha.size());
    std::vector<float> sums;
    for (int radius : boxRadii(sigma)) {
        if (radius == 0)
            continue;
        boxRows(alpha.data(), scratch.data(), width, height, radius);
        boxColumns(scratch.data(), alpha.data(), width, height, radius, sums);
    }
}

// std::lround of a value at or above zero, without the library call: a float plus one half is
// exact in double, so truncating it rounds halves up as lround does.
int roundedHalfUp(float value)
{
    return int(double(value) + 0.5);
}

QByteArray cacheKey(const QPainterPath& devicePath, const QColor& color, double sigma)
{
    QByteArray key;
    QDataStream stream(&key, QIODevice::WriteOnly);
    stream << devicePath << quint64(color.rgba64()) << sigma;
    return key;
}

// The inner half of a stroke twice as wide is a border of the ring's width inside the shape.
// Cutting the stroke by the shape costs more than painting it, and a list paints the same shape
// row after row, so the cut is kept per shape, moved to its place.
QPainterPath ringPath(const QPainterPath& shape, double width)
{
    const QPointF corner = shape.boundingRect().topLeft();
    const QPainterPath atOrigin = shape.translated(-corner);
    static QCache<QByteArray, QPainterPath> cache(256);
    QByteArray key;
    {
        QDataStream stream(&key, QIODevice::WriteOnly);
        stream << atOrigin << width;
    }
    if (const QPainterPath* cached = cache.object(key))
        return cached->translated(corner);
    QPainterPathStroker stroker;
    stroker.setWidth(2 * width);
    stroker.setJoinStyle(Qt::MiterJoin);
    const QPainterPath ring = stroker.createStroke(atOrigin).intersected(atOrigin);
    cache.insert(key, new QPainterPath(ring));
    return ring.translated(corner);
}

} // namespace

QImage dropImage(const QPainterPath& shape, const QColor& color, double sigma, double pixelRatio, QPointF& origin)
{
    // The silhouette is drawn in device pixels, from the whole device pixel at or above the
    // shape's corner, so equal shapes at equal fractions share one image.
    const QRectF bounds = shape.boundingRect();
    const QPointF corner(std::floor(bounds.left() * pixelRatio), std::floor(bounds.top() * pixelRatio));
    const double deviceSigma = sigma * pixelRatio;
    const int margin = int(std::ceil(3 * deviceSigma)) + 1;
    QTransform toDevice;
    toDevice.translate(margin - corner.x(), margin - corner.y());
    toDevice.scale(pixelRatio, pixelRatio);
    const QPainterPath devicePath = toDevice.map(shape);
    origin = (corner - QPointF(margin, margin)) / pixelRatio;

    static QCache<QByteArray, QImage> cache(32 * 1024 * 1024);
    const QByteArray key = cacheKey(devicePath, color, deviceSigma);
    if (const QImage* cached = cache.object(key))
        return *cached;

    const int width = int(std::ceil(bounds.width() * pixelRatio)) + 2 * margin + 2;
    const int height = int(std::ceil(bounds.height() * pixelRatio)) + 2 * margin + 2;
    QImage mask(width, height, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(devicePath, Qt::black);
    }
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y * width + x)] = line[x] / 255.0f;
    }
    blur(alpha, width, height, deviceSigma);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const QRgb base = color.rgba();
    const float baseAlpha = float(qAlpha(base)) / 255.0f;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(alpha[std::size_t(y * width + x)], 0.0f, 1.0f) * baseAlpha;
            line[x] = qRgba(roundedHalfUp(float(qRed(base)) * a), roundedHalfUp(float(qGreen(base)) * a),
                            roundedHalfUp(float(qBlue(base)) * a), roundedHalfUp(255 * a));
        }
    }
    image.setDevicePixelRatio(pixelRatio);
    cache.insert(key, new QImage(image), int(image.sizeInBytes()));
    return image;
}

void paint(QPainter& painter, const QPainterPath& shape, const QColor& fill, const Shadow& shadow,
           Appearance appearance)
{
    paintDrops(painter, shape, shadow, appearance);
    paintFace(painter, shape, fill, shadow, appearance);
}

void paintDrops(QPainter& painter, const QPainterPath& shape, const Shadow& shadow, Appearance appearance)
{
    const QTransform& world = painter.worldTransform();
    const double pixelRatio = painter.device()->devicePixelRatioF() * std::hypot(world.m11(), world.m12());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Shadow::Drop& drop : shadow.dropLayers(appearance == Appearance::dark, 1)) {
        QPointF origin;
        const QImage image = dropImage(shape, drop.layer.color(), drop.radius, pixelRatio, origin);
        painter.drawImage(origin + QPointF(drop.x, drop.y), image);
    }
    painter.restore();
}

void paintFace(QPainter& painter, const QPainterPath& shape, const QColor& fill, const Shadow& shadow,
               Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, fill);
    for (const Shadow::Ring& ring : shadow.ringLayers(appearance == Appearance::dark, 1))
        painter.fillPath(ringPath(shape, ring.width), ring.layer.color());
    painter.restore();
}

QMarginsF margins(const Shadow& shadow)
{
    QMarginsF result;
    for (bool dark : {false, true}) {
        for (const Shadow::Drop& drop : shadow.dropLayers(dark, 1)) {
            const double reach = 3 * drop.radius;
            result.setLeft(std::max(result.left(), reach - drop.x));
            result.setRight(std::max(result.right(), reach + drop.x));
            result.setTop(std::max(result.top(), reach - drop.y));
            result.setBottom(std::max(result.bottom(), reach + drop.y));
        }
    }
    return result;
}

} // namespace corvane::LiftedSurface
