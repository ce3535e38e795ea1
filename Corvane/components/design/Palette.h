#pragma once

#include "Corvane/components/design/Theme.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

// One appearance's value of a named colour: sRGB as 0xRRGGBB and an alpha.
struct ColorValue {
    std::uint32_t rgb = 0;
    double alpha = 1.0;

    QColor toQColor() const;

    bool operator==(const ColorValue&) const = default;
};

// A colour of the interface with its light and dark value. It is resolved when it is drawn,
// so a change of appearance recolours every view without rebuilding anything.
struct NamedColor {
    ColorValue light;
    ColorValue dark;

    const ColorValue& value(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    QColor resolve(Appearance appearance) const { return value(appearance).toQColor(); }

    bool operator==(const NamedColor&) const = default;
};

// The 85 named colours of the interface. Names that share values keep distinct roles:
// suitBlack and cellText have textPrimary's values, suitRed danger's, textHint textTertiary's.
namespace Palette {

// Backgrounds and surfaces.
inline constexpr NamedColor canvas{{0xECEEF1}, {0x13171B}};
inline constexpr NamedColor windowBackground{{0xF7F8FA}, {0x1B2127}};
inline constexpr NamedColor workspaceBackground{{0xE9EBEF}, {0x161A1F}};
inline constexpr NamedColor surface{{0xFFFFFF}, {0x232A31}};
inline constexpr NamedColor surfaceSunken{{0xF4F5F7}, {0x1C2228}};
inline constexpr NamedColor surfaceHover{{0xEEF1F4}, {0x29313A}};
inline constexpr NamedColor chipBackground{{0xE6E9ED}, {0x222A31}};
inline constexpr NamedColor scrim{{0x171C22, 0.28}, {0x000000, 0.45}};

// Lines and tracks.
inline constexpr NamedColor border{{0xD7DCE2}, {0x2F3841}};
inline constexpr NamedColor divider{{0xE3E6EA}, {0x2A323A}};
inline constexpr NamedColor borderDashed{{0xC3C9D1}, {0x4A535D}};
inline constexpr NamedColor track{{0xE7EAEE}, {0x2C343D}};

// Text.
inline constexpr NamedColor textPrimary{{0x1B2128}, {0xE7EAEE}};
inline constexpr NamedColor textSecondary{{0x5C6570}, {0xA0A9B4}};
inline constexpr NamedColor textTertiary{{0x78808B}, {0x737D89}};
inline constexpr NamedColor textHint{{0x78808B}, {0x737D89}};
inline constexpr NamedColor onAccent{{0xF4F7F6}, {0x0F1715}};

// Accent and tags.
inline constexpr NamedColor accent{{0x497169}, {0x6A9E93}};
inline constexpr NamedColor accentSoft{{0xE1EBE8}, {0x22332F}};
inline constexpr NamedColor accentStrong{{0x3D6159}, {0x8DBDB2}};
inline constexpr NamedColor tagText{{0x497169}, {0x5D8C82}};
inline constexpr NamedColor tagBackground{{0x497169, 0.1}, {0x5D8C82, 0.14}};

// Seats.
inline constexpr NamedColor villain1{{0x3E7BD6}, {0x5B95E6}};
inline constexpr NamedColor villain2{{0x8A63D2}, {0xA585E8}};
inline constexpr NamedColor villain3{{0x2E9A6A}, {0x4DB886}};

// Status and outcomes.
inline constexpr NamedColor warning{{0xB07E1C}, {0xE8B654}};
inline constexpr NamedColor danger{{0xC42A21}, {0xF47067}};
inline constexpr NamedColor dangerSoft{{0xFBE9E7}, {0x3A2224}};
inline constexpr NamedColor positive{{0x1E9E51}, {0x37C06B}};
inline constexpr NamedColor tie{{0x8A929C}, {0x7A848F}};
inline constexpr NamedColor negative{{0xD8362B}, {0xE5544B}};

// Cards and suits.
inline constexpr NamedColor cardFace{{0xFFFFFF}, {0x2A323A}};
inline constexpr NamedColor pureWhite{{0xFFFFFF}, {0xFFFFFF}};
inline constexpr NamedColor suitBlack{{0x1B2128}, {0xE7EAEE}};
inline constexpr NamedColor suitRed{{0xC42A21}, {0xF47067}};
inline constexpr NamedColor suitBlue{{0x1A6FD8}, {0x4E9BFF}};
inline constexpr NamedColor suitGreen{{0x1E8A3E}, {0x35C065}};

// Grid cells.
inline constexpr NamedColor cellBackground{{0xF5F6F8}, {0x1B2026}};
inline constexpr NamedColor cellPair{{0x79B3A9}, {0x2F6E62}};
inline constexpr NamedColor cellSuited{{0x759DC9}, {0x2E5A86}};
inline constexpr NamedColor cellOffsuit{{0xBD9876}, {0x7A5238}};
inline constexpr NamedColor cellPairSoft{{0xA7D2C9}, {0x2C4B45}};
inline constexpr NamedColor cellSuitedSoft{{0xADC6E6}, {0x2A3D54}};
inline constexpr NamedColor cellOffsuitSoft{{0xDDC4AC}, {0x4C3D33}};
inline constexpr NamedColor cellNeutral{{0xAEB7C1}, {0x6E7C89}};
inline constexpr NamedColor cellText{{0x1B2128}, {0xE7EAEE}};
inline constexpr NamedColor cellTextMuted{{0x646D78}, {0x8A949F}};
inline constexpr NamedColor cellTextOnStrong{{0xFFFFFF}, {0x0E141B}};
inline constexpr NamedColor cellTextOnNone{{0x3F4750}, {0xB3BCC6}};
inline constexpr NamedColor cellGhostFill{{0xE7EAED}, {0x171D24}};
inline constexpr NamedColor cellGhostText{{0xBEC5CD}, {0x3E4854}};
inline constexpr NamedColor cellOutsideFill{{0xE8EAEE}, {0x12161C}};
inline constexpr NamedColor cellOutsideText{{0xCDD3DA}, {0x2E353E}};
inline constexpr NamedColor cellFractionBar{{0xA86E12}, {0xE0A94E}};
// The contrast edge is the surface in light and the canvas in dark.
inline constexpr NamedColor cellFractionBarEdge{surface.light, canvas.dark};

// Strength steps, draws and bars.
inline constexpr NamedColor strengthFill1{{0x4A6FAE}, {0x7B9EDD}};
inline constexpr NamedColor strengthFill2{{0x86A4D6}, {0x48658F}};
inline constexpr NamedColor strengthFill3{{0xC1D0EA}, {0x34455F}};
inline constexpr NamedColor strengthFill4{{0xDCE4F2}, {0x283343}};
inline constexpr NamedColor drawFill{{0x9CCDB1}, {0x2F5B45}};
inline constexpr NamedColor noneFill{{0xD6DBE1}, {0x20262C}};
inline constexpr NamedColor strengthBar1{{0x3F619E}, {0x6F93D6}};
inline constexpr NamedColor strengthBar2{{0x5B7FBF}, {0x5E7FBA}};
inline constexpr NamedColor strengthBar3{{0x7F9CD0}, {0x4D6A9C}};
inline constexpr NamedColor strengthBar4{{0xA9BDE0}, {0x3E557C}};
inline constexpr NamedColor drawBar{{0x3F8F63}, {0x4FA877}};
inline constexpr NamedColor drawBarSoft{{0x86BB9C}, {0x3B7A59}};
inline constexpr NamedColor noneBar{{0x8C95A1}, {0x7C8794}};
inline constexpr NamedColor noneBarSoft{{0xB7BDC6}, {0x59636E}};

// Range-group palette.
inline constexpr NamedColor group1{{0xC2455A}, {0xD9647A}};
inline constexpr NamedColor group2{{0x1F8FA9}, {0x3FB3CC}};
inline constexpr NamedColor group3{{0x7B5CC9}, {0x9F85E8}};
inline constexpr NamedColor group4{{0xC96A2B}, {0xE08A4C}};
inline constexpr NamedColor group5{{0xB44BA3}, {0xD16BC2}};
inline constexpr NamedColor group6{{0x3E9455}, {0x5CB575}};
inline constexpr NamedColor group7{{0x4A66C9}, {0x7189E0}};
inline constexpr NamedColor group8{{0xA28128}, {0xC9A84E}};

// Felt and table pictures: fixed, but for the felt tints of the primary colour (black in light,
// white in dark).
inline constexpr NamedColor feltFill{{0x000000, 0.022}, {0xFFFFFF, 0.022}};
inline constexpr NamedColor feltSeatFill{{0x000000, 0.05}, {0xFFFFFF, 0.05}};
inline constexpr NamedColor cardBack{{0x46525F}, {0x46525F}};
inline constexpr NamedColor cardBackEdge{{0xD7DEE6, 0.75}, {0xD7DEE6, 0.75}};
inline constexpr NamedColor setupFeltLight{{0x527D67}, {0x527D67}};
inline constexpr NamedColor setupFeltMid{{0x436755}, {0x436755}};
inline constexpr NamedColor setupFeltRim{{0x35503F}, {0x35503F}};
inline constexpr NamedColor setupFeltText{{0xDFE9E3}, {0xDFE9E3}};

struct Entry {
    std::string_view name;
    const NamedColor* color = nullptr;
};

// Every named colour with its name, in the order above.
const std::array<Entry, 85>& all();

// The range-group colour of a group's colour index: index modulo 8, taken non-negative, so 9
// and -7 both give group2.
const NamedColor& group(int colorIndex);

} // namespace Palette

// first + fraction × (second − first) on each sRGB channel, at full alpha; the fraction is not
// clamped. A colour that is not valid gives the first colour unchanged.
QColor mixColors(const QColor& first, const QColor& second, double fraction);
QColor mixColors(const NamedColor& first, const NamedColor& second, double fraction, Appearance appearance);

} // namespace corvane
