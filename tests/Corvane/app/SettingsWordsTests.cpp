/*
 * Checks the sum of weights left to one key after the combinations of other listed keys are taken
 * out, and the difference between having no weights and having none that match.
 */
#include "Corvane/app/SettingsWords.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::test;

TEST(RemainderWeight, SumsTheWeightOfTheKeysCombinationsThatNoOtherKeyHolds)
{
    // Powers of two add up exactly in a double, so the sums can be compared with plain equality.
    // Jacks are weighted but not in pairs; tens are in pairs but carry no weight and add 0.
    const std::vector<FilterContext::WeightedCombo> weights{
        {combo("AsAh"), 1.0}, {combo("KsKh"), 0.5}, {combo("QsQh"), 0.25}, {combo("JsJh"), 0.125}};
    const FilterContext::Members sets{
        {"pairs", setOf({"AsAh", "KsKh", "QsQh", "TsTh"})},
        {"aces", setOf({"AsAh"})},
        {"kings", setOf({"KsKh", "JsJh"})},
        {"queens", setOf({"QsQh"})},
        {"empty", {}},
    };
    const struct {
        const char* name;
        const char* key;
        std::vector<std::string> minus;
        std::optional<double> weight;
    } cases[] = {
        {"what the listed keys leave", "pairs", {"aces", "kings"}, 0.25},
        {"nothing listed", "pairs", {}, 1.75},
        {"a listed key without a set", "pairs", {"aces", "tens"}, 0.75},
        {"every combination listed", "pairs", {"aces", "kings", "queens"}, 0.0},
        {"a key without a set", "tens", {"aces"}, 0.0},
        {"a key with an empty set", "empty", {}, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(remainderWeight(c.key, c.minus, std::span(weights), sets), c.weight);
    }

    // Absent weights give no answer, while an empty list of weights or of sets gives a real 0.0.
    EXPECT_EQ(remainderWeight("pairs", {}, std::nullopt, sets), std::nullopt);
    EXPECT_EQ(remainderWeight("pairs", {}, std::span<const FilterContext::WeightedCombo>(), sets), 0.0);
    EXPECT_EQ(remainderWeight("pairs", {}, std::span(weights), {}), 0.0);
}
