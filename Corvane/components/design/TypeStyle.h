#pragma once

#include <QFont>
#include <QString>

#include <cstdint>
#include <optional>

namespace corvane {

// A text style of the interface. Sizes are logical pixels at scale 1. Ordinary text never
// shrinks below its nominal size when the workspace is scaled down; only text inside a scaled
// piece (a playing card, a grid cell) follows its piece below 1.
struct TypeStyle {
    enum class Design : std::uint8_t { standard, monospaced };

    double size = 13;
    double lineHeight = 18;
    QFont::Weight weight = QFont::Normal;
    double trackingEm = 0; // letter spacing as a fraction of the size
    Design design = Design::standard;
    bool monospacedDigit = false;
    bool smallCaps = false;
    bool scalesWithPiece = false;

    // scale when it is at least 1 or the style belongs to a piece, else 1. A scale that is not
    // a positive number draws at 1.
    double effectiveScale(double scale) const;
    double pixelSize(double scale) const { return size * effectiveScale(scale); }
    // Letter spacing in pixels: trackingEm × size × effective scale.
    double tracking(double scale) const { return trackingEm * size * effectiveScale(scale); }
    // The height of one line of this style at a scale.
    double lineHeightAt(double scale) const { return lineHeight * effectiveScale(scale); }

    // The font of this style at a scale, built once per style, scale, weight and digit flag
    // (GUI thread only). weight replaces the style's weight; monospacedDigit asks for fixed-width
    // digits even when the style lacks them. The interface family's digits are tabular, so that
    // flag selects the same face; the monospaced design takes the monospaced family. Either
    // falls back to the desktop's font of its kind where the family is not installed.
    QFont font(double scale = 1, std::optional<QFont::Weight> weight = std::nullopt,
               bool monospacedDigit = false) const;

    // The families the styles ask for: one with static regular, medium, semibold and bold faces
    // and tabular digits, and a monospaced one.
    static QString interfaceFamily();
    static QString monospacedFamily();
    // The characters of text that neither the font nor any of its fallbacks has a glyph for,
    // each once; white space is never counted.
    static QString undrawnCharacters(const QFont& font, const QString& text);

    bool operator==(const TypeStyle&) const = default;

    static const TypeStyle display;
    static const TypeStyle title;
    static const TypeStyle heading;
    static const TypeStyle bodyStrong;
    static const TypeStyle body;
    static const TypeStyle control;
    static const TypeStyle row;
    static const TypeStyle caption;
    static const TypeStyle eyebrow;
    static const TypeStyle sectionCaps;
    static const TypeStyle cardRank;
    static const TypeStyle cellLabel;
    static const TypeStyle cellCount;
    static const TypeStyle mono;
};

inline constexpr TypeStyle TypeStyle::display{
    .size = 38, .lineHeight = 40, .weight = QFont::DemiBold, .trackingEm = -0.01, .monospacedDigit = true};
inline constexpr TypeStyle TypeStyle::title{
    .size = 24, .lineHeight = 28, .weight = QFont::DemiBold, .trackingEm = -0.01, .monospacedDigit = true};
inline constexpr TypeStyle TypeStyle::heading{
    .size = 15, .lineHeight = 20, .weight = QFont::DemiBold, .monospacedDigit = true};
inline constexpr TypeStyle TypeStyle::bodyStrong{.size = 13, .lineHeight = 18, .weight = QFont::Bold};
inline constexpr TypeStyle TypeStyle::body{.size = 13, .lineHeight = 18, .weight = QFont::Normal};
inline constexpr TypeStyle TypeStyle::control{.size = 12, .lineHeight = 16, .weight = QFont::Normal};
inline constexpr TypeStyle TypeStyle::row{.size = 11.5, .lineHeight = 16, .weight = QFont::Normal};
inline constexpr TypeStyle TypeStyle::caption{.size = 11, .lineHeight = 14, .weight = QFont::Normal};
inline constexpr TypeStyle TypeStyle::eyebrow{
    .size = 10, .lineHeight = 12, .weight = QFont::DemiBold, .trackingEm = 0.12};
inline constexpr TypeStyle TypeStyle::sectionCaps{
    .size = 11, .lineHeight = 14, .weight = QFont::DemiBold, .trackingEm = 0.03, .smallCaps = true};
inline constexpr TypeStyle TypeStyle::cardRank{
    .size = 17, .lineHeight = 18, .weight = QFont::DemiBold, .scalesWithPiece = true};
inline constexpr TypeStyle TypeStyle::cellLabel{
    .size = 12.5, .lineHeight = 14, .weight = QFont::Medium, .scalesWithPiece = true};
inline constexpr TypeStyle TypeStyle::cellCount{
    .size = 10, .lineHeight = 12, .weight = QFont::Normal, .scalesWithPiece = true};
inline constexpr TypeStyle TypeStyle::mono{
    .size = 12, .lineHeight = 16, .weight = QFont::Normal, .design = Design::monospaced};

} // namespace corvane
