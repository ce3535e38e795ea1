/*
 * Checks a constexpr UTF-8 codec from both sides. Decoding is driven one sequence at a time from
 * tables of bytes, giving the code point, the length and whether the sequence is well formed.
 * Appending is checked by decoding its own output again. The walk helper chains decode calls by
 * their lengths, so whole texts test that a malformed sequence leaves the next one readable.
 * Whole-text validity is compared with the same tables.
 */
#include "CorvaneCore/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvane;

namespace {

constexpr char32_t FFFD = Utf8::REPLACEMENT_CHARACTER;

// The code points of a walk by decode's lengths.
std::vector<char32_t> walk(std::string_view text)
{
    std::vector<char32_t> points;
    // Ends only because decode gives a length of at least 1 inside the text, for malformed bytes
    // too; a length of 0 would repeat the same position for ever.
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8::Decoded d = Utf8::decode(text, pos);
        points.push_back(d.codePoint);
        pos += d.length;
    }
    return points;
}

} // namespace

// Evaluated at compile time, so decode and isWellFormed must stay constexpr. C3 A9 carries the
// bits 00011 and 101001, which join to 0xE9; C0 80 is an over-long zero.
static_assert(Utf8::decode("\xC3\xA9", 0).codePoint == 0xE9);
static_assert(!Utf8::isWellFormed("\xC0\x80"));

TEST(Utf8, DecodesTheBoundariesOfEveryLength)
{
    struct Case {
        std::string bytes;
        char32_t codePoint;
    };
    // The zero byte is built with a count because a plain literal would convert to an empty
    // string. The rows sit on both sides of each change of length, such as 0x7FF and 0x800, and of
    // the surrogate gap from 0xD7FF to 0xE000.
    const Case cases[] = {
        {std::string(1, '\0'), 0},
        {"\x7F", 0x7F},
        {"\xC2\x80", 0x80},
        {"\xDF\xBF", 0x7FF},
        {"\xE0\xA0\x80", 0x800},
        {"\xED\x9F\xBF", 0xD7FF},
        {"\xEE\x80\x80", 0xE000},
        {"\xEF\xBF\xBF", 0xFFFF},
        {"\xF0\x90\x80\x80", 0x10000},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8::Decoded d = Utf8::decode(c.bytes, 0);
        EXPECT_TRUE(d.wellFormed);
        EXPECT_EQ(d.codePoint, c.codePoint);
        EXPECT_EQ(d.length, c.bytes.size());
        EXPECT_TRUE(Utf8::isWellFormed(c.bytes));
    }
}

TEST(Utf8, ReadsAMalformedSequenceAsItsMaximalSubpart)
{
    struct Case {
        std::string bytes;
        std::size_t length;
    };
    // The length counts only bytes that could still begin a valid character. E2 82 is such a start
    // and gives 2, while E0 allows no 80 after it, so E0 80 AF gives 1. Literals are split before
    // "A" because a hex escape would take that letter as another digit.
    const Case cases[] = {
        {"\x80", 1}, // a continuation byte alone
        {"\xBF\x80", 1},
        {"\xC0\xAF", 1}, // over-long two-byte forms have no valid lead
        {"\xC1\xBF", 1},
        {"\xE0\x80\xAF", 1}, // over-long three-byte form
        {"\xE0\x9F\xBF", 1},
        {"\xED\xA0\x80", 1}, // a surrogate
        {"\xED\xBF\xBF", 1},
        {"\xF0\x80\x80\x80", 1}, // over-long four-byte form
        {"\xF4\x90\x80\x80", 1}, // above U+10FFFF
        {"\xF5\x80\x80\x80", 1},
        {"\xFE", 1},
        {"\xFF", 1},
        {"\xC3", 1}, // cut short at the end of the text
        {"\xE2\x82", 2},
        {"\xF0\x9F\x83", 3},
        {"\xC3"
         "A",
         1}, // cut short by an ASCII byte, which stays unread
        {"\xE2\x82"
         "A",
         2},
        {"\xF0\x9F\x83\xC3\xA9", 3}, // cut short by the lead of another character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8::Decoded d = Utf8::decode(c.bytes, 0);
        EXPECT_FALSE(d.wellFormed);
        EXPECT_EQ(d.codePoint, FFFD);
        EXPECT_EQ(d.length, c.length);
        EXPECT_FALSE(Utf8::isWellFormed(c.bytes));
    }
}

TEST(Utf8, WalksMixedTextLikeTheStandardsExample)
{
    // The Unicode Standard's example of maximal subparts (section 3.9, U+FFFD substitution).
    const std::string text = "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64";
    // The text splits as 61, F1 80 80, E1 80, C2, 62, 80, 63, 80, BF, 64: ten steps, six of them
    // replacements.
    const std::vector<char32_t> expected{0x61, FFFD, FFFD, FFFD, 0x62, FFFD, 0x63, FFFD, FFFD, 0x64};
    EXPECT_EQ(walk(text), expected);

    EXPECT_EQ(walk("a\xE2\x82\xAC"
                   "b\xF0\x9F\x83\x81"),
              (std::vector<char32_t>{'a', 0x20AC, 'b', 0x1F0C1}));
    EXPECT_EQ(walk(""), std::vector<char32_t>{});
}

TEST(Utf8, DecodesFromAnyPositionAndNeverReadsPastTheText)
{
    const std::string text = "x\xC3\xA9y";
    EXPECT_EQ(Utf8::decode(text, 1).codePoint, 0xE9u);
    EXPECT_EQ(Utf8::decode(text, 1).length, 2u);
    EXPECT_FALSE(Utf8::decode(text, 2).wellFormed); // inside the character
    EXPECT_EQ(Utf8::decode(text, 3).codePoint, U'y');

    // A view that ends inside a character reads it as cut short, not past the view's end.
    const std::string_view cut = std::string_view(text).substr(0, 2);
    // The string behind the view still holds A9 next, so a decoder that ignored the view's size
    // would return a well-formed 0xE9 of length 2.
    EXPECT_FALSE(Utf8::decode(cut, 1).wellFormed);
    EXPECT_EQ(Utf8::decode(cut, 1).length, 1u);
}

TEST(Utf8, AppendsTheShortestFormThatDecodesBack)
{
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    const Case cases[] = {
        {0x24, "\x24"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F0C1, "\xF0\x9F\x83\x81"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        // The prefix shows that append adds to the text instead of replacing it, and puts the new
        // character at position 1 for decoding.
        std::string out = "<";
        Utf8::append(out, c.codePoint);
        EXPECT_EQ(out, "<" + c.bytes);
        const Utf8::Decoded d = Utf8::decode(out, 1);
        EXPECT_TRUE(d.wellFormed);
        EXPECT_EQ(d.codePoint, c.codePoint);
    }
}

TEST(Utf8, WellFormedIsAboutTheWholeText)
{
    EXPECT_TRUE(Utf8::isWellFormed(""));
    EXPECT_TRUE(Utf8::isWellFormed("plain ASCII"));
    EXPECT_TRUE(Utf8::isWellFormed("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x83\x81"));
    EXPECT_FALSE(Utf8::isWellFormed("caf\xC3\xA9 \xE2\x82"));
    // EF BB BF is an ordinary encoded character and passes; the FF at the very end is what fails,
    // so the check can't stop early.
    EXPECT_FALSE(Utf8::isWellFormed("\xEF\xBB\xBF"
                                    "ok\xFF"));
}
