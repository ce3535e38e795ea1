#include "Corvane/components/design/TypeStyle.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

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

// The design's family first, then the desktop's own font of the kind, for a machine without it
// and for characters it lacks.
QStringList familiesFor(bool fixedFace)
{
    const QFont desktop = QFontDatabase::systemFont(fixedFace ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    QStringList families{fixedFace ? TypeStyle::monospacedFamily() : TypeStyle::interfaceFamily()};
    if (!families.contains(desktop.family()))
        families.append(desktop.family());
    return families;
}

// Whether the font, with its fallbacks, has a glyph for every character of the text.
bool drawsGlyphs(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        return !glyphs.isEmpty() && std::all_of(glyphs.begin(), glyphs.end(), [](quint32 glyph) { return glyph != 0; });
    });
}

} // namespace

QString TypeStyle::interfaceFamily()
{
    return u"Lato"_s;
}

QString TypeStyle::monospacedFamily()
{
    return u"DejaVu Sans Mono"_s;
}

QString TypeStyle::undrawnCharacters(const QFont& font, const QString& text)
{
    QString undrawn;
    for (const char32_t character : text.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        if (!QChar::isSpace(character) && !drawsGlyphs(font, one) && !undrawn.contains(one))
            undrawn += one;
    }
    return undrawn;
}

double TypeStyle::effectiveScale(double scale) const
{
    if (!std::isfinite(scale) || scale <= 0)
        return 1;
    return scale >= 1 || scalesWithPiece ? scale : 1;
}

QFont TypeStyle::font(double scale, std::optional<QFont::Weight> weightOverride, bool monospacedDigitFlag) const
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
    QFont font;
    font.setFamilies(familiesFor(fixedFace));
    font.setStyleHint(fixedFace ? QFont::Monospace : QFont::SansSerif);
    font.setPointSizeF(size * effective * pointsPerPixel());
    font.setWeight(drawnWeight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking(scale));
    if (smallCaps)
        font.setCapitalization(QFont::SmallCaps);
    return cache.emplace(key, font).first->second;
}

} // namespace corvane
