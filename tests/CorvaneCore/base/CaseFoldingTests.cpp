#include "CorvaneCore/base/CaseFolding.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(CaseFolding, FoldsEveryCasedLetterOneToOne)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"\u00DCberBet", "\u00FCberbet"},
        {"\u03A3\u03C2\u03C3", "\u03C3\u03C3\u03C3"}, // capital, final and small sigma
        {"\u1E9E", "\u00DF"},                         // capital sharp s, simple folding only
        {"I\u0130\u0131", "i\u0130\u0131"},           // dotted capital I folds fully only
        {"\u0400\u10A0\U00010400", "\u0450\u2D00\U00010428"},
        {"\u212A", "k"}, // the Kelvin sign
        {"123 !?", "123 !?"},
        {"a\xFF"
         "B",
         "a\xFF"
         "b"}, // a malformed byte is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CaseFolding::folded(std::string_view(c.text)), c.folded);
    }
}

TEST(CaseFolding, TableIsSortedAndHasTheDatabasesCount)
{
    const auto table = CaseFolding::foldingTable();
    // CaseFolding.txt 15.0 has 1,454 entries of status C or S.
    EXPECT_EQ(table.size(), 1454u);
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].from, table[i].from);
}
