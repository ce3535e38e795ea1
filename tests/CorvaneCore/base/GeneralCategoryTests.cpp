/*
 * Checks two related lookups: the Unicode general category of a code point, and the length of the
 * numeric run that starts a UTF-8 string. The first test goes through a table of single code
 * points, among them surrogates and a value past the last code point. The second works on encoded
 * text, so its expected lengths are bytes, not characters.
 */
#include "CorvaneCore/base/GeneralCategory.h"
#include "CorvaneCore/base/NumericCharacters.h"

#include <gtest/gtest.h>

using namespace corvane;
using C = GeneralCategory;

TEST(GeneralCategory, ReadsTheCategoryOfEveryKindOfCodePoint)
{
    struct Case {
        char32_t codePoint;
        GeneralCategory category;
    };
    const Case cases[] = {
        {U'A', C::Lu},
        {U'z', C::Ll},
        {U'\u01C5', C::Lt},
        {U'\u02B0', C::Lm},
        {U'\u05D0', C::Lo},
        {U'\u0301', C::Mn},
        {U'0', C::Nd},
        {U'\u0663', C::Nd},
        {U'\u2167', C::Nl},
        {U'\u00BD', C::No},
        {U'_', C::Pc},
        {U'-', C::Pd},
        {U'(', C::Ps},
        {U',', C::Po},
        {U'+', C::Sm},
        {U'\u20AC', C::Sc},
        {U'^', C::Sk},
        {U'\u2660', C::So},
        {U' ', C::Zs},
        {U'\u2028', C::Zl},
        {U'\u2029', C::Zp},
        {U'\t', C::Cc},
        {U'\u200D', C::Cf},
        {U'\uE000', C::Co},
        {U'\u0378', C::Cn},
        // Inside the ranges UnicodeData.txt gives by their first and last lines.
        {U'\u4E00', C::Lo},
        {U'\u9FA5', C::Lo},
        {U'\U00020000', C::Lo},
        {U'\uAC01', C::Lo},
        {0xD800, C::Cs},
        {0xDFFF, C::Cs},
        {U'\U0010FFFD', C::Co},
        {0x10FFFF, C::Cn},
        {0x110000, C::Cn},
        {0, C::Cc},
    };
    for (const auto& c : cases) {
        // Traced as a number because surrogates and values above 0x10FFFF have no valid text form.
        SCOPED_TRACE(std::uint32_t(c.codePoint));
        EXPECT_EQ(generalCategory(c.codePoint), c.category);
    }
    EXPECT_TRUE(isLetter(C::Lo) && isLetter(C::Lu) && !isLetter(C::Mn));
    EXPECT_TRUE(isNumber(C::Nd) && isNumber(C::No) && !isNumber(C::Lo) && !isNumber(C::Pc));
}

TEST(NumericCharacters, RunEndsAtTheFirstCharacterThatIsNoNumberOrNotWellFormed)
{
    EXPECT_EQ(numericPrefixLength("12 x"), 2u);
    // U+0663 and U+00BD take two bytes each and U+2167 takes three, so the run is 2 + 2 + 3 = 7
    // bytes and ends at the letter.
    EXPECT_EQ(numericPrefixLength("\u0663\u00BD\u2167a"), 7u);
    EXPECT_EQ(numericPrefixLength("1\xC0\xB1"), 1u); // an over-long "1"
    EXPECT_EQ(numericPrefixLength("1\xE0\x80\xB1"), 1u);
    // U+4E00 has category Lo, which isNumber rejects, so being numeric here can't rest on the
    // category alone.
    EXPECT_TRUE(isAllNumeric("\u4E00\u4E8C"));
    EXPECT_FALSE(isAllNumeric("1\xFF"));
}
