/*
 * Runs untitledNumber over a table of names: an empty name or the bare word gives 0, the word with
 * one space and ASCII digits gives their value, and the near misses give nothing.
 */
#include "Corvane/spots/UntitledNumber.h"

#include <QString>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

TEST(UntitledNumber, ReadsTheNumberOfUntitledNamesOnly)
{
    struct Case {
        QString name;
        // nullopt means the name is no untitled one, which differs from 0. The largest
        // std::int64_t, 9223372036854775807, still reads; one more gives nullopt instead of
        // wrapping.
        std::optional<std::int64_t> number;
    };
    const Case cases[] = {
        {QString(), 0},
        {u"Untitled"_s, 0},
        {u"Untitled 3"_s, 3},
        {u"Untitled 03"_s, 3},
        {u"Untitled 007"_s, 7},
        {u"Untitled 9223372036854775807"_s, 9223372036854775807},
        {u"Untitled 9223372036854775808"_s, std::nullopt},
        {u"Untitled 1234567890123456789012345"_s, std::nullopt},
        {u"untitled 3"_s, std::nullopt},
        {u"Untitled 3a"_s, std::nullopt},
        {u"Untitled "_s, std::nullopt},
        {u"Untitled  3"_s, std::nullopt},
        {u"Untitled 3 "_s, std::nullopt},
        {u"Untitled +3"_s, std::nullopt},
        {u"Untitled -3"_s, std::nullopt},
        {u"Untitled \u0663"_s, std::nullopt}, // an Arabic-Indic three
        {u"Untitled study"_s, std::nullopt},
        {u"Untitledness"_s, std::nullopt},
        {u" Untitled"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(untitledNumber(c.name), c.number);
    }
}
