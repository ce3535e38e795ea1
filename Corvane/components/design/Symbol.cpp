/*
 * Draws the app's SVG icons in a single colour and keeps the results for reuse. paintSymbol works
 * out how many device pixels the painter really covers and asks symbolImage for a picture at that
 * density. symbolImage answers from a cache shared by all callers under one lock, and calls
 * drawSymbol on a miss.
 */
#include "Corvane/components/design/Symbol.h"

#include <QCache>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace corvane {

QString symbolResource(Symbol symbol)
{
    switch (symbol) {
    case Symbol::arrowDownCircle: return u":/icons/arrow.down.circle.svg"_s;
    case Symbol::xmark: return u":/icons/xmark.svg"_s;
    case Symbol::infoCircle: return u":/icons/info.circle.svg"_s;
    case Symbol::chevronRight: return u":/icons/chevron.right.svg"_s;
    case Symbol::chevronDown: return u":/icons/chevron.down.svg"_s;
    case Symbol::line3Horizontal: return u":/icons/line.3.horizontal.svg"_s;
    case Symbol::pin: return u":/icons/pin.svg"_s;
    case Symbol::gearshape: return u":/icons/gearshape.svg"_s;
    case Symbol::checkmark: return u":/icons/checkmark.svg"_s;
    case Symbol::plus: return u":/icons/plus.svg"_s;
    case Symbol::xmarkCircleFill: return u":/icons/xmark.circle.fill.svg"_s;
    case Symbol::rectangleExpandVertical: return u":/icons/rectangle.expand.vertical.svg"_s;
    case Symbol::rectangleCompressVertical: return u":/icons/rectangle.compress.vertical.svg"_s;
    case Symbol::arrowCounterclockwise: return u":/icons/arrow.counterclockwise.svg"_s;
    case Symbol::lockFill: return u":/icons/lock.fill.svg"_s;
    case Symbol::lockOpen: return u":/icons/lock.open.svg"_s;
    case Symbol::eyeFill: return u":/icons/eye.fill.svg"_s;
    case Symbol::eyeSlash: return u":/icons/eye.slash.svg"_s;
    case Symbol::ellipsis: return u":/icons/ellipsis.svg"_s;
    case Symbol::magnifyingGlass: return u":/icons/magnifyingglass.svg"_s;
    case Symbol::trash: return u":/icons/trash.svg"_s;
    case Symbol::trayAndArrowUp: return u":/icons/tray.and.arrow.up.svg"_s;
    case Symbol::folder: return u":/icons/folder.svg"_s;
    case Symbol::rectangleStack: return u":/icons/rectangle.stack.svg"_s;
    case Symbol::house: return u":/icons/house.svg"_s;
    case Symbol::circleLefthalfFilled: return u":/icons/circle.lefthalf.filled.svg"_s;
    case Symbol::rectangleInsetFilled: return u":/icons/rectangle.inset.filled.svg"_s;
    case Symbol::listBulletRectangle: return u":/icons/list.bullet.rectangle.svg"_s;
    case Symbol::chartBarDocHorizontal: return u":/icons/chart.bar.doc.horizontal.svg"_s;
    case Symbol::squareStack3dUp: return u":/icons/square.stack.3d.up.svg"_s;
    case Symbol::archivebox: return u":/icons/archivebox.svg"_s;
    case Symbol::minusCircle: return u":/icons/minus.circle.svg"_s;
    // Leaves the switch for the return below, which also gives a value outside the enumeration a
    // picture.
    case Symbol::warningTriangleFill: break;
    }
    return u":/icons/exclamationmark.triangle.fill.svg"_s;
}

namespace {

// One drawn picture of a symbol: its pixels depend on nothing else.
struct SymbolPicture {
    Symbol symbol;
    QSize size;
    double pixelRatio;
    // Held as 8-bit channels, so two QColors that differ only below that precision share a
    // picture.
    QRgb color;

    bool operator==(const SymbolPicture&) const = default;
};

// Must cover no field that equality ignores, since equal keys have to hash alike. QCache finds
// this overload through the key's namespace.
size_t qHash(const SymbolPicture& key, size_t seed = 0)
{
    return qHashMulti(seed, int(key.symbol), key.size.width(), key.size.height(), key.pixelRatio, key.color);
}

// A window's worth of symbols in every size, colour and pixel ratio it shows them at.
constexpr qsizetype keptPictures = 1024;

QImage drawSymbol(Symbol symbol, const QSize& size, double pixelRatio, const QColor& color)
{
    QSvgRenderer renderer(symbolResource(symbol));
    // Written as a negation so that a NaN ratio is refused too. Each of these cases gives a null
    // image.
    if (!renderer.isValid() || size.isEmpty() || !(pixelRatio > 0))
        return {};
    // Rounds up so a fractional size is never cut short: 15 wide at ratio 1.25 is 18.75, which
    // becomes 19 pixels.
    const QSize pixels(int(std::ceil(size.width() * pixelRatio)), int(std::ceil(size.height() * pixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    // The drawing's coverage, in the colour asked for.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the alpha already drawn and replaces the colour, so the SVG's own colours
    // don't matter. A half-covered edge pixel becomes the asked colour at half its alpha.
    painter.fillRect(image.rect(), color);
    painter.end();
    // Set after painting, because the drawing above is laid out in raw pixels and a ratio set
    // earlier would scale it.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

} // namespace

QImage symbolImage(Symbol symbol, const QSize& size, double pixelRatio, const QColor& color)
{
    static std::mutex guard;
    static QCache<SymbolPicture, QImage> kept(keptPictures);
    const SymbolPicture key{symbol, size, pixelRatio, color.rgba()};
    // Held through the drawing as well, so two threads wanting the same picture draw it once,
    // though different pictures also wait for each other.
    const std::lock_guard lock(guard);
    if (const QImage* image = kept.object(key))
        return *image;
    QImage image = drawSymbol(symbol, size, pixelRatio, color);
    // The cache owns this heap copy and may delete it at any later insert, so callers get a QImage
    // by value, which shares the pixels cheaply. Each entry costs 1, making the limit a number of
    // pictures. A null image is kept too, so a failed drawing isn't tried again.
    kept.insert(key, new QImage(image));
    return image;
}

void paintSymbol(QPainter& painter, Symbol symbol, const QRectF& rect, const QColor& color)
{
    const QTransform& world = painter.worldTransform();
    // The hypotenuse is the length of a horizontal unit after the transform, so rotation alone
    // leaves it at 1. A device ratio of 2 under a 1.5 zoom gives 3.
    const double pixelRatio = painter.device()->devicePixelRatioF() * std::hypot(world.m11(), world.m12());
    // The size is rounded to whole units for the key, and drawImage then fits the picture to the
    // exact rect. A side under half a unit rounds to 0 and nothing is painted.
    const QImage image = symbolImage(symbol, rect.size().toSize(), pixelRatio, color);
    if (!image.isNull())
        painter.drawImage(rect, image);
}

} // namespace corvane
