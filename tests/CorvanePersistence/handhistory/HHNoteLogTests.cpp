/*
 * Checks that HHNoteLog::quote shortens text to a limit counted in characters, not bytes, and adds
 * nothing where it cuts.
 */
#include "CorvanePersistence/handhistory/HHNoteLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace corvane;

namespace {

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(HHNoteLog, QuoteCutsAfterTheLimitInCharactersNeverInsideOne)
{
    // One character short of the limit, so whatever is appended first must be the last thing kept.
    const std::string as(HHNoteLog::quoteLimit - 1, 'a');
    struct Case {
        const char* name;
        std::string outside;
        std::string quoted;
    };
    // In the mixed row each piece holds a two-byte character and an invalid byte, which count as
    // two, so 250 pieces fill the limit of 500. The literals are split before "b" because it would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"short text whole", "Vil: sings", "Vil: sings"},
        {"exactly the limit", std::string(500, 'x'), std::string(500, 'x')},
        {"one over the limit", std::string(501, 'x'), std::string(500, 'x')},
        {"three-byte character last",
         as + "\xE2\x82\xAC"
              "b",
         as + "\xE2\x82\xAC"},
        {"four-byte characters", repeated("\xF0\x9F\x83\x81", 600), repeated("\xF0\x9F\x83\x81", 500)},
        // A malformed sequence counts as one character, so stray bytes cannot stretch the quote.
        {"stray continuation bytes", repeated("\x80", 1000), repeated("\x80", 500)},
        {"character cut short",
         as + "\xE2\x82"
              "bc",
         as + "\xE2\x82"},
        {"invalid bytes among characters", repeated("\xC3\xA9\xFF", 400), repeated("\xC3\xA9\xFF", 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HHNoteLog::quote(c.outside), c.quoted);
    }
}
