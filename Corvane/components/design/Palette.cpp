/*
 * Turns stored light and dark values into QColor, lists the named colours in a static table, picks
 * group colours by index and blends two colours. The table and the group lookup hand out
 * references to the header's constants, so an appearance is applied only when the caller resolves
 * one. The NamedColor blend resolves both ends for one appearance and then uses the QColor blend.
 */
#include "Corvane/components/design/Palette.h"

#include <cmath>

namespace corvane {

QColor ColorValue::toQColor() const
{
    // Each channel is shifted down and masked to 8 bits: 0x497169 gives red 0x49, green 0x71 and
    // blue 0x69.
    QColor color(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    color.setAlphaF(float(alpha));
    return color;
}

namespace Palette {

const std::array<Entry, 85>& all()
{
    // The size 85 is written here and in the header, so a new colour needs both changed along with
    // its row. Extra rows do not compile, but a missing row does: the array then ends in an entry
    // with an empty name and a null color.
    static constexpr std::array<Entry, 85> entries{{
        {"canvas", &canvas},
        {"windowBackground", &windowBackground},
        {"workspaceBackground", &workspaceBackground},
        {"surface", &surface},
        {"surfaceSunken", &surfaceSunken},
        {"surfaceHover", &surfaceHover},
        {"chipBackground", &chipBackground},
        {"scrim", &scrim},
        {"border", &border},
        {"divider", &divider},
        {"borderDashed", &borderDashed},
        {"track", &track},
        {"textPrimary", &textPrimary},
        {"textSecondary", &textSecondary},
        {"textTertiary", &textTertiary},
        {"textHint", &textHint},
        {"onAccent", &onAccent},
        {"accent", &accent},
        {"accentSoft", &accentSoft},
        {"accentStrong", &accentStrong},
        {"tagText", &tagText},
        {"tagBackground", &tagBackground},
        {"villain1", &villain1},
        {"villain2", &villain2},
        {"villain3", &villain3},
        {"warning", &warning},
        {"danger", &danger},
        {"dangerSoft", &dangerSoft},
        {"positive", &positive},
        {"tie", &tie},
        {"negative", &negative},
        {"cardFace", &cardFace},
        {"pureWhite", &pureWhite},
        {"suitBlack", &suitBlack},
        {"suitRed", &suitRed},
        {"suitBlue", &suitBlue},
        {"suitGreen", &suitGreen},
        {"cellBackground", &cellBackground},
        {"cellPair", &cellPair},
        {"cellSuited", &cellSuited},
        {"cellOffsuit", &cellOffsuit},
        {"cellPairSoft", &cellPairSoft},
        {"cellSuitedSoft", &cellSuitedSoft},
        {"cellOffsuitSoft", &cellOffsuitSoft},
        {"cellNeutral", &cellNeutral},
        {"cellText", &cellText},
        {"cellTextMuted", &cellTextMuted},
        {"cellTextOnStrong", &cellTextOnStrong},
        {"cellTextOnNone", &cellTextOnNone},
        {"cellGhostFill", &cellGhostFill},
        {"cellGhostText", &cellGhostText},
        {"cellOutsideFill", &cellOutsideFill},
        {"cellOutsideText", &cellOutsideText},
        {"cellFractionBar", &cellFractionBar},
        {"cellFractionBarEdge", &cellFractionBarEdge},
        {"strengthFill1", &strengthFill1},
        {"strengthFill2", &strengthFill2},
        {"strengthFill3", &strengthFill3},
        {"strengthFill4", &strengthFill4},
        {"drawFill", &drawFill},
        {"noneFill", &noneFill},
        {"strengthBar1", &strengthBar1},
        {"strengthBar2", &strengthBar2},
        {"strengthBar3", &strengthBar3},
        {"strengthBar4", &strengthBar4},
        {"drawBar", &drawBar},
        {"drawBarSoft", &drawBarSoft},
        {"noneBar", &noneBar},
        {"noneBarSoft", &noneBarSoft},
        {"group1", &group1},
        {"group2", &group2},
        {"group3", &group3},
        {"group4", &group4},
        {"group5", &group5},
        {"group6", &group6},
        {"group7", &group7},
        {"group8", &group8},
        {"feltFill", &feltFill},
        {"feltSeatFill", &feltSeatFill},
        {"cardBack", &cardBack},
        {"cardBackEdge", &cardBackEdge},
        {"setupFeltLight", &setupFeltLight},
        {"setupFeltMid", &setupFeltMid},
        {"setupFeltRim", &setupFeltRim},
        {"setupFeltText", &setupFeltText},
    }};
    return entries;
}

const NamedColor& group(int colorIndex)
{
    static constexpr std::array<const NamedColor*, 8> groups{&group1, &group2, &group3, &group4,
                                                             &group5, &group6, &group7, &group8};
    // The remainder keeps the sign of colorIndex, so a negative one is moved up by 8: -7 leaves
    // -7, which becomes 1 and selects group2, as 9 does. Adding 8 after the division instead of
    // before it cannot overflow.
    const int remainder = colorIndex % 8;
    return *groups[std::size_t(remainder < 0 ? remainder + 8 : remainder)];
}

} // namespace Palette

QColor mixColors(const QColor& first, const QColor& second, double fraction)
{
    // This path keeps the first colour's own alpha, whereas a blend comes out opaque whatever
    // alpha the two colours had.
    if (!first.isValid() || !second.isValid())
        return first;
    const QColor a = first.toRgb();
    const QColor b = second.toRgb();
    // From 0.2 to 0.6, a fraction of 0.25 gives 0.3 and a fraction of 1.5 gives 0.8, beyond the
    // second colour.
    const auto mix = [fraction](float from, float to) { return from + float(fraction) * (to - from); };
    // Channels past 0...1 (fractions beyond the ends) make an extended-range colour.
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()), 1.0f);
}

QColor mixColors(const NamedColor& first, const NamedColor& second, double fraction, Appearance appearance)
{
    return mixColors(first.resolve(appearance), second.resolve(appearance), fraction);
}

} // namespace corvane
