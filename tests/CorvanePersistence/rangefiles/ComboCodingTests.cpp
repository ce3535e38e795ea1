/*
 * Checks the text form of a two-card holding in both directions: ComboCoding::string writes one
 * fixed spelling, and ComboCoding::combo reads that one and some looser ones. A round trip over
 * the indexes below COMBO_NB ties the two together.
 */
#include "CorvanePersistence/rangefiles/ComboCoding.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;

namespace {

// Both texts must name a card, since the results are dereferenced directly.
HandCombo comboOf(const char* a, const char* b)
{
    return HandCombo(*Card::from(a), *Card::from(b));
}

} // namespace

// The higher rank goes first and the suit only settles equal ranks: Kh, Ah becomes AhKh, while As,
// Ac becomes AcAs.
TEST(ComboCoding, WritesTheFirstCardFirst)
{
    EXPECT_EQ(ComboCoding::string(comboOf("Kh", "Ah")), "AhKh");
    EXPECT_EQ(ComboCoding::string(comboOf("As", "Ac")), "AcAs");
    EXPECT_EQ(ComboCoding::string(comboOf("2d", "2c")), "2c2d");
    EXPECT_EQ(ComboCoding::string(comboOf("2s", "Td")), "Td2s");
}

TEST(ComboCoding, EveryHoldingRoundTripsUnderItsOwnString)
{
    std::set<std::string> seen;
    for (int i = 0; i < COMBO_NB; ++i) {
        const auto c = HandCombo::fromIndex(i);
        const auto text = ComboCoding::string(c);
        SCOPED_TRACE(text);
        ASSERT_EQ(text.size(), 4u);
        EXPECT_EQ(Card::from(text.substr(0, 2)), c.card1());
        EXPECT_EQ(Card::from(text.substr(2, 2)), c.card2());
        EXPECT_EQ(ComboCoding::combo(text), c);
        seen.insert(text);
    }
    // As many different strings as indexes, so no two holdings share one.
    EXPECT_EQ(seen.size(), std::size_t(COMBO_NB));
}

TEST(ComboCoding, ReadsLenientlyAndRefusesTheRest)
{
    const auto akh = comboOf("Ah", "Kh");
    struct Case {
        const char* text;
        std::optional<HandCombo> combo;
    };
    // Letter case, card order and surrounding blanks, Unicode spaces included, do not matter. A
    // line break at either end, a gap between the cards or the same card twice gives no combo.
    const Case cases[] = {
        {"AhKh", akh},
        {"ahkh", akh},
        {"KhAh", akh},
        {"AHKH", akh},
        {" AhKh", akh},
        {"AhKh\t", akh},
        {"\t \u00A0AhKh\u3000\u2009", akh},
        {"\u202FAcAs\u205F", comboOf("As", "Ac")},
        {"2d2c", comboOf("2c", "2d")},
        {"AhKh\n", std::nullopt},
        {"\r\nAhKh", std::nullopt},
        {"AhKh\u2028", std::nullopt},
        {"Ah Kh", std::nullopt},
        {"AhK", std::nullopt},
        {"AhKhQ", std::nullopt},
        {"AhAh", std::nullopt},
        {"ahAH", std::nullopt},
        {"1hKh", std::nullopt},
        {"10hK", std::nullopt},
        {"hAhK", std::nullopt},
        {"A\u2665K\u2665", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ComboCoding::combo(c.text), c.combo);
    }
}
