#pragma once

#include "Corvane/components/design/Palette.h"

#include <QColor>

#include <span>

namespace corvane {

// The colours of the strength buckets: a fill for grid cells and swatches, a label colour for
// text on that fill and a bar colour for the Analysis row, from one palette per bucket count
// (strongest first) and a grey step for the remainder. The tables are fixed at compile time,
// so a lookup allocates nothing.
namespace StrengthColors {

// A colour of a step: a named colour, or the blend of two named colours at a fraction. Both
// follow the appearance, since they are resolved only when drawn.
struct Color {
    NamedColor first;
    NamedColor second;
    double fraction = 0;

    constexpr Color() = default;
    constexpr Color(const NamedColor& color) : first(color), second(color) {}
    // The ends of the blend give their colour unchanged.
    constexpr Color(const NamedColor& from, const NamedColor& to, double at)
        : first(at >= 1 ? to : from), second(to), fraction(at <= 0 || at >= 1 ? 0 : at)
    {
    }

    bool isBlend() const { return fraction != 0; }
    QColor resolve(Appearance appearance) const;

    bool operator==(const Color&) const = default;
};

struct Step {
    Color fill;
    Color label;
    Color bar;

    bool operator==(const Step&) const = default;
};

// Palettes exist for 1 to 7 buckets; more buckets than that colour the rest as the remainder.
inline constexpr int paletteCount = 7;

// The palette of stepCount steps (1 to paletteCount), step 0 first; empty for other counts.
std::span<const Step> palette(int stepCount);

const Step& remainderStep();

// The step of bucket index among groupCount groups, the remainder counted: a step of the
// palette for groupCount - 1 buckets, else (the remainder, an index past the seventh bucket,
// a negative index) the remainder step.
const Step& step(int index, int groupCount);

} // namespace StrengthColors

} // namespace corvane
