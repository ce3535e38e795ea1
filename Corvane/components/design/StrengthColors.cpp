#include "Corvane/components/design/StrengthColors.h"

#include <algorithm>
#include <array>

namespace corvane::StrengthColors {

namespace {

constexpr std::array<NamedColor, 4> baseFills{Palette::strengthFill1, Palette::strengthFill2, Palette::strengthFill3,
                                              Palette::strengthFill4};
// The first step is dark enough in light mode for white text; the others take the body text.
constexpr std::array<NamedColor, 4> baseLabels{Palette::cellTextOnStrong, Palette::cellText, Palette::cellText,
                                               Palette::cellText};
constexpr std::array<NamedColor, 4> baseBars{Palette::strengthBar1, Palette::strengthBar2, Palette::strengthBar3,
                                             Palette::strengthBar4};

constexpr Step remainder{Palette::cellBackground, Palette::cellTextMuted, Palette::noneBar};

// Up to four buckets take the base rows as they are; from five on, the first step stays the
// strongest base row and the others spread evenly between the second and the lightest.
constexpr std::array<std::array<Step, paletteCount>, paletteCount> palettes = [] {
    std::array<std::array<Step, paletteCount>, paletteCount> table{};
    for (int k = 1; k <= paletteCount; ++k) {
        for (int j = 0; j < k; ++j) {
            Step& step = table[k - 1][j];
            if (k <= 4) {
                step = Step{baseFills[j], baseLabels[j], baseBars[j]};
            } else {
                step.fill = j == 0 ? Color(baseFills[0]) : Color(baseFills[1], baseFills[3], double(j - 1) / (k - 2));
                step.label = j == 0 ? baseLabels[0] : baseLabels[1];
                step.bar = Color(baseBars[0], baseBars[3], double(j) / (k - 1));
            }
        }
    }
    return table;
}();

} // namespace

QColor Color::resolve(Appearance appearance) const
{
    return isBlend() ? mixColors(first, second, fraction, appearance) : first.resolve(appearance);
}

std::span<const Step> palette(int stepCount)
{
    if (stepCount < 1 || stepCount > paletteCount)
        return {};
    return std::span(palettes[stepCount - 1]).first(std::size_t(stepCount));
}

const Step& remainderStep()
{
    return remainder;
}

const Step& step(int index, int groupCount)
{
    const int buckets = std::min(std::max(groupCount - 1, 0), paletteCount);
    if (index >= 0 && index < buckets)
        return palettes[buckets - 1][index];
    return remainder;
}

} // namespace corvane::StrengthColors
