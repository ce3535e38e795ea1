#include "CorvaneCore/base/WhiteSpace.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;

TEST(WhiteSpace, MeasuresTheWhiteSpaceCharacterAtAPosition)
{
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {" x", 1},
        {"\tx", 1},
        {"\r", 1},
        {"\xC2\x85", 2},     // next line
        {"\xC2\xA0", 2},     // no-break space
        {"\xE2\x80\x83", 3}, // em space
        {"\xE2\x80\xA9", 3}, // paragraph separator
        {"\xE3\x80\x80", 3}, // ideographic space
        {"x ", 0},
        {"\xC2\xA1", 0},
        {"\xE2\x80\x8B", 0}, // zero-width space has no White_Space property
        {"\xF0\x9F\x83\x81", 0},
        // Malformed UTF-8 is never white space, not even a form that would decode to one.
        {"\xC0\xA0", 0}, // over-long space
        {"\xE0\x80\xA0", 0},
        {"\xE2\x80", 0}, // an em space cut short
        {"\x85", 0},     // a next line's last byte alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(whiteSpaceLengthAt(c.text, 0), c.length);
    }
    const std::string text = "a\xE2\x80\x83"
                             "b";
    EXPECT_EQ(whiteSpaceLengthAt(text, 1), 3u);
    EXPECT_EQ(whiteSpaceLengthAt(text, 2), 0u);
    EXPECT_EQ(whiteSpaceLengthAt(text, 4), 0u);
}
