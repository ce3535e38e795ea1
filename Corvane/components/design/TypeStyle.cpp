#include "Corvane/components/design/TypeStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <map>
#include <tuple>

namespace corvane {

namespace {

// Sizes are logical pixels; QFont takes points, which every paint device converts back at its
// logical DPI (QImage takes the screen's when it is made).
double pointsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 72.0 / dpi : 0.75;
}

using FontKey = std::tuple<double, double, int, int, bool, bool, double>;

} // namespace

double TypeStyle::effectiveScale(double scale) const
{
    if (!std::isfinite(scale) || scale <= 0)
        return 1;
    return scale >= 1 || scalesWithPiece ? scale : 1;
}

QFont TypeStyle::font(double scale, std::optional<QFont::Weight> weightOverride,
                      bool monospacedDigitFlag) const
{
    const double effective = effectiveScale(scale);
    const QFont::Weight drawnWeight = weightOverride.value_or(weight);
    const bool fixedFace = design == Design::monospaced;
    const FontKey key{size,           trackingEm, int(drawnWeight),
                      int(fixedFace), smallCaps,  monospacedDigit || monospacedDigitFlag,
                      effective};

    static std::map<FontKey, QFont> cache;
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;

    // The design decides the face before the digit flag does.
    QFont font = QFontDatabase::systemFont(fixedFace ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    font.setPointSizeF(size * effective * pointsPerPixel());
    font.setWeight(drawnWeight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking(scale));
    if (smallCaps)
        font.setCapitalization(QFont::SmallCaps);
    return cache.emplace(key, font).first->second;
}

} // namespace corvane
