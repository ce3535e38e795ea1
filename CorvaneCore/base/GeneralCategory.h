#pragma once

#include <cstdint>

namespace corvane {

// The Unicode General_Category values, in the order of the Unicode standard's table.
enum class GeneralCategory : std::uint8_t {
    Lu,
    Ll,
    Lt,
    Lm,
    Lo, // letters
    Mn,
    Mc,
    Me, // marks
    Nd,
    Nl,
    No, // numbers
    Pc,
    Pd,
    Ps,
    Pe,
    Pi,
    Pf,
    Po, // punctuation
    Sm,
    Sc,
    Sk,
    So, // symbols
    Zs,
    Zl,
    Zp, // separators
    Cc,
    Cf,
    Cs,
    Co,
    Cn, // other; Cn is every unassigned code point
};

// The category of a code point (Cn above U+10FFFF), from the table generated out of the
// Unicode Character Database by tools/GeneralCategoryGenerator.
GeneralCategory generalCategory(char32_t codePoint);

constexpr bool isLetter(GeneralCategory c)
{
    return c <= GeneralCategory::Lo;
}
constexpr bool isNumber(GeneralCategory c)
{
    return c >= GeneralCategory::Nd && c <= GeneralCategory::No;
}

} // namespace corvane
