/*
 * Checks a compile-time table that ties each case of an enum to its text, using a small three-case
 * enum. The tests look up in both directions, walk the cases in order and hash a case by its text.
 */
#include "CorvaneCore/base/RawValueTable.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace corvane {
namespace {

enum class Light : unsigned char { red, amber, green };

// Texts are matched to cases by position, so they must be listed in the order of the enumerators.
constexpr auto lightTexts = rawValueTable<Light>("red", "amber", "green");

constexpr std::string_view rawValue(Light light)
{
    return lightTexts.text(light);
}

// These fail the build, not the run, if the table stops being usable in constant expressions.
static_assert(lightTexts.texts.size() == 3);
static_assert(lightTexts.find("amber") == Light::amber);
static_assert(lightTexts.cases()[2] == Light::green);

TEST(RawValueTable, ReadsBackOnlyTheExactText)
{
    struct Case {
        std::string text;
        std::optional<Light> light;
    };
    // The last row is four bytes long, "red" plus a null, and must not match the three-byte text.
    const Case cases[] = {
        {"red", Light::red},      {"amber", Light::amber},
        {"green", Light::green},  {"Red", std::nullopt},
        {"RED", std::nullopt},    {"gree", std::nullopt},
        {"greens", std::nullopt}, {" red", std::nullopt},
        {"", std::nullopt},       {std::string("red\0", 4), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lightTexts.find(c.text), c.light);
    }
}

TEST(RawValueTable, ListsEveryCaseWithItsTextInDeclarationOrder)
{
    const auto all = lightTexts.cases();
    ASSERT_EQ(all.size(), 3u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The enumerators have no explicit values, so they count up from 0 and equal their index.
        EXPECT_EQ(static_cast<std::size_t>(all[i]), i);
        EXPECT_EQ(lightTexts.find(lightTexts.text(all[i])), all[i]);
    }
    EXPECT_EQ(lightTexts.text(Light::amber), "amber");
}

TEST(RawValueTable, HashesAsTheRawText)
{
    EXPECT_EQ(RawValueHash<Light>{}(Light::green), std::hash<std::string_view>{}("green"));
    const auto all = lightTexts.cases();
    const std::unordered_set<Light, RawValueHash<Light>> lights(all.begin(), all.end());
    EXPECT_EQ(lights.size(), 3u);
}

} // namespace
} // namespace corvane
