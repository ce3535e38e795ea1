/*
 * Checks how maps and vectors of texts, numbers and flags become compact JSON text and come back.
 * Written text is compared with the exact characters expected and with what nlohmann::json parses
 * from it, then values make the round trip through write and read. The later tests cover broken
 * UTF-8, escapes and spacing that the writer itself does not use, and malformed input, for which
 * read returns false.
 */
#include "CorvanePersistence/store/JsonColumn.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace corvane;

TEST(StoreJsonColumn, WritesCompactJsonThatAnyReaderAccepts)
{
    const std::map<std::string, double> weights{{"AhAs", 1.0}, {"KsKh", 0.1}, {"QdJc", 1e-7}};
    EXPECT_EQ(JsonColumn::write(weights), "{\"AhAs\":1,\"KsKh\":0.1,\"QdJc\":1e-07}");
    using Weights = std::map<std::string, double>;
    EXPECT_EQ(nlohmann::json::parse(JsonColumn::write(weights)).get<Weights>(), weights);

    const std::vector<std::string> texts{"", "quote \" and \\ slash", "line\nbreak\ttab\x01", "ünï €"};
    const std::string written = JsonColumn::write(texts);
    EXPECT_EQ(written, "[\"\",\"quote \\\" and \\\\ slash\",\"line\\u000abreak\\u0009tab\\u0001\",\"ünï €\"]");
    EXPECT_EQ(nlohmann::json::parse(written).get<std::vector<std::string>>(), texts);

    EXPECT_EQ(JsonColumn::write(std::vector<std::int64_t>{}), "[]");
    EXPECT_EQ(JsonColumn::write(std::map<std::string, std::string>{}), "{}");
    EXPECT_EQ(JsonColumn::write(std::vector<bool>{true, false}), "[true,false]");
}

TEST(StoreJsonColumn, ReadsBackWhatItWrites)
{
    // 0.30000000000000004 needs all 17 digits; a writer that rounded to fewer would give back 0.3
    // and fail the exact comparison.
    const std::map<std::string, double> weights{{"a", 0.30000000000000004}, {"b", -2.5e300}, {"c", 0}};
    std::map<std::string, double> weightsRead;
    ASSERT_TRUE(JsonColumn::read(JsonColumn::write(weights), weightsRead));
    EXPECT_EQ(weightsRead, weights);

    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a reader that passed integers
    // through double would return a neighbouring value.
    const std::vector<std::vector<std::int64_t>> nested{{1, -2}, {}, {9'007'199'254'740'993}};
    std::vector<std::vector<std::int64_t>> nestedRead;
    ASSERT_TRUE(JsonColumn::read(JsonColumn::write(nested), nestedRead));
    EXPECT_EQ(nestedRead, nested);

    const std::map<std::string, std::string> modes{{"flush \"draw\"", "keep"}, {"ü", "\\"}};
    std::map<std::string, std::string> modesRead;
    ASSERT_TRUE(JsonColumn::read(JsonColumn::write(modes), modesRead));
    EXPECT_EQ(modesRead, modes);
}

TEST(StoreJsonColumn, ReplacesInvalidUtf8)
{
    // C0 A2 is an overlong form of the quote character. It must become two replacement characters
    // and not a quote, which would end the JSON string early; the real quote after it stays.
    const std::vector<std::string> texts{"ok\xFF",
                                         "\xC3",
                                         "\xED\xA0\x80",
                                         "\xF0\x9F\x83\x81",
                                         "\xE2\x82"
                                         "a",
                                         "\xC0\xA2\"",
                                         "\xF0\x9F\x83"};
    std::vector<std::string> read;
    ASSERT_TRUE(JsonColumn::read(JsonColumn::write(texts), read));
    // One U+FFFD for each maximal subpart: a character cut short is one, a surrogate three.
    EXPECT_EQ(read, (std::vector<std::string>{"ok\uFFFD", "\uFFFD", "\uFFFD\uFFFD\uFFFD", "\U0001F0C1", "\uFFFDa",
                                              "\uFFFD\uFFFD\"", "\uFFFD"}));
}

TEST(StoreJsonColumn, ReadsEscapesAndWhiteSpaceOfOtherWriters)
{
    std::vector<std::string> texts;
    // The escapes d83c and dcc1 are a surrogate pair for one character: 0x10000 + (0x3C << 10) +
    // 0xC1 = 0x1F0C1.
    ASSERT_TRUE(JsonColumn::read(" [ \"\\u00fc\\/\\b\\f\\r\" ,\n\"\\ud83c\\udcc1\" ] ", texts));
    EXPECT_EQ(texts, (std::vector<std::string>{"ü/\b\f\r", "\U0001F0C1"}));

    std::vector<double> numbers;
    ASSERT_TRUE(JsonColumn::read("[1.0, -0.5e-3, null]", numbers));
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], 1.0);
    EXPECT_EQ(numbers[1], -0.0005);
    // JSON has no NaN, so null stands for it in both directions. NaN differs from itself, which is
    // why the elements are compared one by one.
    EXPECT_TRUE(std::isnan(numbers[2]));
    EXPECT_EQ(JsonColumn::write(numbers), "[1,-5e-04,null]");
}

TEST(StoreJsonColumn, RefusesMalformedTexts)
{
    const char* texts[] = {
        "",
        "{",
        "{\"a\":}",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{a:1}",
        "{\"a\":\"x\"}",
        "{\"a\":1} x",
        "[1]",
        "{\"a\":1.5e}",
        "{\"a\":\"\\ud83c\"}",
        "{\"a\":\"\\udcc1\"}",
        "{\"a\":\"\\q\"}",
        "{\"a\":\"open}",
        "{\"a\":1e400}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::map<std::string, double> value;
        EXPECT_FALSE(JsonColumn::read(text, value));
    }
    // A fraction is refused for an integer target and not truncated to 1, and JSON allows no
    // leading plus sign.
    std::vector<std::int64_t> integers;
    EXPECT_FALSE(JsonColumn::read("[1.5]", integers));
    EXPECT_FALSE(JsonColumn::read("[+1]", integers));
}
