/*
 * Tests the functions that translate between raw stored fields and the values the program works
 * with, for spots, seats, range groups and replays. Most tests run a table of stored inputs
 * against expected results, with a trace that names the failing row. A common pattern is that
 * reading tolerates damaged data: entries that cannot be read are dropped, numbers are brought
 * into range, and unknown texts get a fallback. Where a writing function exists too, its canonical
 * form is checked, often by a round trip. No store is involved; plain values go in and come out.
 */
#include "CorvanePersistence/library/RangeGroupFields.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using Texts = std::vector<std::string>;

namespace {

// The result is dereferenced unchecked, so the text must be one that Card::from can read. Use it
// for expected values, not for damaged input.
Card card(const char* text)
{
    return *Card::from(text);
}

// Builds an expected slot from the notation used in the tables: "?" for an unknown card, an empty
// text for an empty slot, anything else for a card.
SpotFields::BoardSlot slot(const char* text)
{
    if (std::string_view(text) == "?")
        return {.isUnknown = true, .card = std::nullopt};
    // An empty slot is neither marked unknown nor holds a card, so it differs from the "?" slot,
    // which has no card either.
    if (!*text)
        return {};
    return {.isUnknown = false, .card = card(text)};
}

// Joins the cards without separators, so content and order are checked in one comparison, for
// example "AhKd".
std::string cardTexts(const std::vector<Card>& cards)
{
    std::string text;
    for (const Card c : cards)
        text += c.description();
    return text;
}

const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(SpotFields, BoardSlotsReadAtMostFiveAndKeepTheUnknownCard)
{
    struct Case {
        Texts stored;
        std::array<const char*, 5> slots;
        HHStreet street;
    };
    // Position counts: an unreadable entry becomes an empty slot and later cards do not move up,
    // so "Ah" stays second after "Zz". A sixth card is ignored. An unknown card among the first
    // three makes the street preflop even when a fourth card is set. Lower and upper case are both
    // accepted, but "10h" and a "?" with a space before it are not.
    const Case cases[] = {
        {{"Ah", "Kd", "2c", "", ""}, {"Ah", "Kd", "2c", "", ""}, HHStreet::flop},
        {{"Ah", "Kd", "?", "5s", ""}, {"Ah", "Kd", "?", "5s", ""}, HHStreet::preflop},
        {{"ah", "KD", "2C"}, {"Ah", "Kd", "2c", "", ""}, HHStreet::flop},
        {{"Ah", "Kd", "2c", "7s", "9h", "Tc"}, {"Ah", "Kd", "2c", "7s", "9h"}, HHStreet::river},
        {{"Ah", "Kd", "2c", "7s"}, {"Ah", "Kd", "2c", "7s", ""}, HHStreet::turn},
        {{"Zz", "Ah", " ?", "10h", "A"}, {"", "Ah", "", "", ""}, HHStreet::preflop},
        {{}, {"", "", "", "", ""}, HHStreet::preflop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        SpotFields::BoardSlots expected;
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = slot(c.slots[i]);
        EXPECT_EQ(SpotFields::boardSlots(c.stored), expected);
        EXPECT_EQ(SpotFields::boardStreet(c.stored), c.street);
        // Writing gives five texts in canonical case, including empty ones, however many were
        // stored. That is why the check compares with the expected slots and not with the stored
        // input.
        EXPECT_EQ(SpotFields::boardSlotTexts(expected), (Texts(c.slots.begin(), c.slots.end())));
    }
}

TEST(SpotFields, DeadCardsDropNonCardsAndRepeatsAndKeepEight)
{
    struct Case {
        Texts stored;
        const char* cards;
    };
    // Repeats are removed before the limit of eight applies: in the third row the doubled 2c costs
    // no place, so 9c still fits. Two cards in one entry do not count as a card.
    const Case cases[] = {
        {{"Ah", "ah", "Zz", "Kd"}, "AhKd"},
        {{"2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c", "Tc", "Jc"}, "2c3c4c5c6c7c8c9c"},
        {{"2c", "2c", "3c", "4c", "5c", "6c", "7c", "8c", "9c", "Tc"}, "2c3c4c5c6c7c8c9c"},
        {{"", "?", "AhKd"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        EXPECT_EQ(cardTexts(SpotFields::deadCards(c.stored)), c.cards);
    }
}

TEST(SpotFields, TagsAreTrimmedCutAndUniqueIgnoringCase)
{
    const std::string long45(45, 'x');
    struct Case {
        const char* name;
        Texts given;
        Texts stored;
    };
    // Tags are trimmed, cut to 40 characters and trimmed again: 39 letters, a space and a b are
    // cut after the space, which then goes too, leaving 39. Of tags that differ just in case, the
    // first keeps its spelling and position. Tags that are empty after trimming disappear.
    const Case cases[] = {
        {"trimmed, one of two cases, cut", {"  Bluff ", "bluff", long45}, {"Bluff", std::string(40, 'x')}},
        {"line breaks and empty", {"\n\tvalue\r\n", "", " \n ", "VALUE"}, {"value"}},
        {"cut then trimmed again", {std::string(39, 'a') + " b"}, {std::string(39, 'a')}},
        {"forty characters, not bytes", {std::string(41, 'e') + "\xC3\xA9"}, {std::string(40, 'e')}},
        {"order kept", {"b", "a", "B"}, {"b", "a"}},
        {"unicode spaces", {"\xE2\x80\x83tag\xC2\xA0"}, {"tag"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotFields::tags(c.given), c.stored);
    }
    // The input has 41 characters in 43 bytes. Keeping 40 characters means 41 bytes, with the last
    // accented letter whole; a cut at 40 bytes would split it.
    const std::string accents = std::string(39, 'e') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(SpotFields::tags({accents}), Texts{std::string(39, 'e') + "\xC3\xA9"});
}

TEST(SpotFields, TagsAreCutAtUserPerceivedCharactersAndFoldedForEveryLetter)
{
    // Repeats a text whole, so the tables can count visible characters however many code points
    // each one takes.
    const auto times = [](const std::string& text, int count) {
        std::string result;
        for (int i = 0; i < count; ++i)
            result += text;
        return result;
    };
    const std::string flag = "\U0001F1E9\U0001F1EA";                         // two regional indicators
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467"; // joined by ZWJ
    const std::string accented = "e\u0301";                                  // e and a combining acute
    struct Case {
        const char* name;
        Texts given;
        Texts stored;
    };
    // Comparing uses Unicode case folding, so both small sigmas equal the capital one and the
    // capital sharp s equals the small one, while the dotless i stays apart from i. Length counts
    // grapheme clusters: a flag is two code points and the family five, yet each uses one of the
    // 40 places.
    const Case cases[] = {
        {"accented capitals", {"\u00DCberbet", "\u00FCberbet"}, {"\u00DCberbet"}},
        {"Greek with final sigma",
         {"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3", "\u03C3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2"},
         {"\u03A3\u038A\u03A3\u03A5\u03A6\u039F\u03A3"}},
        {"capital sharp s", {"\u1E9E", "\u00DF"}, {"\u1E9E"}},
        {"dotless i is its own letter", {"I", "\u0131", "i"}, {"I", "\u0131"}},
        {"flags", {times(flag, 45)}, {times(flag, 40)}},
        {"emoji families", {times(family, 41)}, {times(family, 40)}},
        {"combining marks", {times(accented, 41)}, {times(accented, 40)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotFields::tags(c.given), c.stored);
    }
}

TEST(SpotFields, OverridesReadOnlyTheTenKeysAndOnOffValues)
{
    // The entries cover a known key with a value that is not on or off, two proper flags, a known
    // key holding free text, and an unknown key whose value would otherwise be valid.
    const std::map<std::string, std::string> overrides{{"analysisBoardPlays", "yes"},
                                                       {"analysisDrawHistory", "false"},
                                                       {"analysisPercentageBars", "true"},
                                                       {"analysisHighCardRows", "AK"},
                                                       {"someOtherKey", "true"}};
    // An unreadable flag gives no value instead of false, so the caller can tell a missing
    // override from one that switches something off.
    EXPECT_EQ(SpotFields::overrideFlag(overrides, "analysisBoardPlays"), std::nullopt);
    EXPECT_EQ(SpotFields::overrideFlag(overrides, "analysisDrawHistory"), false);
    EXPECT_EQ(SpotFields::overrideFlag(overrides, "analysisPercentageBars"), true);
    EXPECT_EQ(SpotFields::overrideFlag(overrides, "someOtherKey"), std::nullopt);
    EXPECT_EQ(SpotFields::overrideValue(overrides, "someOtherKey"), std::nullopt);
    EXPECT_EQ(SpotFields::overrideValue(overrides, "analysisHighCardRows"), "AK");
    // A known key that is absent from the map gives no value either, just like an unknown key.
    EXPECT_EQ(SpotFields::overrideValue(overrides, "preflopStrengthPreset"), std::nullopt);
}

TEST(SpotFields, SelectedSeatFallsBackToHeroThenFirstVillain)
{
    struct Case {
        std::int64_t activeSlot;
        std::vector<std::int64_t> slots;
        int selected;
    };
    // The active slot wins if that seat is present, as in 3 with seats 1 and 3. Otherwise seat 0
    // is taken, and without it the lowest present seat, so 0 with seats 1 and 3 gives 1. With no
    // usable slots presentSeats() reports seat 0, so there is still a seat to select.
    const Case cases[] = {
        {2, {0, 1}, 0}, {0, {1, 3}, 1}, {7, {0, 2}, 0},  {3, {1, 3}, 3},
        {-1, {2}, 2},   {1, {}, 0},     {2, {4, -1}, 0}, {2, {0, 2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.slots) + " active " + std::to_string(c.activeSlot));
        EXPECT_EQ(SpotFields::selectedSeat(c.activeSlot, SeatFields::presentSeats(c.slots)), c.selected);
    }
}

TEST(SpotFields, WrittenNamesVersionsAndUntitledNames)
{
    EXPECT_EQ(SpotFields::writtenName(""), "Untitled");
    EXPECT_EQ(SpotFields::writtenName("My spot"), "My spot");
    EXPECT_EQ(SpotFields::duplicateName(""), "Untitled copy");
    EXPECT_EQ(SpotFields::duplicateName("BB vs BTN"), "BB vs BTN copy");
    // Writing raises an older version to 2 but leaves a higher one alone, so a record from a newer
    // schema is not marked down.
    EXPECT_EQ(SpotFields::writtenSchemaVersion(1), 2);
    EXPECT_EQ(SpotFields::writtenSchemaVersion(3), 3);

    struct Case {
        const char* name;
        bool untitled;
    };
    // A name counts as untitled if it is empty, exactly "Untitled", or that word followed by one
    // space and digits. Case matters, and a trailing space, a double space or a missing space
    // makes it a name of its own.
    const Case cases[] = {{"", true},
                          {"Untitled", true},
                          {"Untitled 4", true},
                          {"Untitled 12", true},
                          {"Untitled draft", false},
                          {"My spot", false},
                          {"Untitled ", false},
                          {"untitled", false},
                          {"Untitled  4", false},
                          {"Untitled4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpotFields::isUntitledName(c.name), c.untitled);
    }
}

TEST(SeatFields, CombinationKeysAndWeightsReadBackAsTheRangeCanHold)
{
    struct Case {
        const char* name;
        SeatFields::ComboWeights stored;
        SeatFields::ComboWeights read;
    };
    // Keys come back in one canonical order: the higher rank first, and in a pair clubs before
    // spades, so "KdAs" becomes "AsKd". Keys with one card, the same card twice, extra characters
    // or an unknown rank are dropped. Weights above 1 become 1, while zero, negative and NaN
    // weights remove the combination.
    const Case cases[] = {
        {"stored order", {{"KdAs", 1}}, {{"AsKd", 1}}},
        {"pair", {{"AsAc", 0.5}}, {{"AcAs", 0.5}}},
        {"unreadable keys", {{"As", 1}, {"AsAs", 1}, {"AsKd7", 1}, {"Xx9c", 1}}, {}},
        {"spaces around", {{" AsKd ", 0.25}}, {{"AsKd", 0.25}}},
        {"weights",
         {{"AhKh", 1.5}, {"AsKs", 0}, {"AdKd", -0.3}, {"AcKc", 0.25}, {"QsQh", notANumber}},
         {{"AhKh", 1}, {"AcKc", 0.25}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeatFields::comboWeights(SeatFields::weightedRange(c.stored)), c.read);
    }
    WeightedRange range;
    range.set(*ComboCoding::combo("AsAc"), 0.5);
    // A weight of zero set directly on the range must not be written, so the result holds just the
    // pair.
    range.set(*ComboCoding::combo("KsKh"), 0);
    EXPECT_EQ(SeatFields::comboWeights(range), (SeatFields::ComboWeights{{"AcAs", 0.5}}));
}

TEST(SeatFields, FilterValuesOtherThanKeepDelete)
{
    // "keep" is matched exactly, so "KEEP" and an empty text both read as remove.
    const SeatFields::FilterModes stored{{"flush", "keep"}, {"pair", "delete"},         {"set", "KEEP"},
                                         {"trips", ""},     {"topPairExBoard", "keep"}, {"twoPairExBoard", "keep"}};
    // The callback receives the key without its ExBoard ending and says whether it may be folded
    // into that base key. It accepts topPair, so topPairExBoard is renamed, and refuses twoPair,
    // so twoPairExBoard stays as stored.
    const auto folds = [](std::string_view key) { return key == "topPair"; };
    using Mode = SeatFields::FilterMode;
    EXPECT_EQ(SeatFields::filterModes(stored, folds), (std::map<std::string, Mode>{{"flush", Mode::keep},
                                                                                   {"pair", Mode::remove},
                                                                                   {"set", Mode::remove},
                                                                                   {"trips", Mode::remove},
                                                                                   {"topPair", Mode::keep},
                                                                                   {"twoPairExBoard", Mode::keep}}));
    // Without a callback no key is folded, so the stored name remains.
    EXPECT_EQ(SeatFields::filterModes(stored).count("topPairExBoard"), 1u);
    EXPECT_EQ(SeatFields::text(Mode::keep), "keep");
    // The stored text for remove is "delete", so the enumerator's name cannot be used for writing.
    EXPECT_EQ(SeatFields::text(Mode::remove), "delete");
}

TEST(SeatFields, PresentSeatsFromSlots)
{
    struct Case {
        std::vector<std::int64_t> slots;
        SeatFields::PresentSeats present;
    };
    // The flags stand for slots 0 to 3. Slots outside that range are ignored and repeats do no
    // harm. Seat 0 is switched on when no valid slot remains, as with 4 and -1, but not when
    // another valid one does: 2 and 7 give seat 2 alone.
    const Case cases[] = {
        {{0, 2}, {true, false, true, false}},    {{1, 3}, {false, true, false, true}},
        {{}, {true, false, false, false}},       {{4, -1}, {true, false, false, false}},
        {{3, 3, 0}, {true, false, false, true}}, {{2, 7}, {false, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.slots));
        EXPECT_EQ(SeatFields::presentSeats(c.slots), c.present);
    }
}

TEST(RangeGroupFields, StoredRawFieldsReadBackWithinTheirRanges)
{
    // Cells run from 0 to 168, the 169 squares of a 13 by 13 grid, and suits from 0 to 3. Reading
    // drops values outside these ranges, removes repeats and sorts.
    EXPECT_EQ(RangeGroupFields::cells({168, 169, -1, 0, 0}), (std::vector<int>{0, 168}));
    EXPECT_EQ(RangeGroupFields::suits({3, 4, -1, 3}), (std::vector<int>{3}));
    // Writing sorts and removes repeats, so equal selections are stored alike whatever order they
    // were made in.
    EXPECT_EQ(RangeGroupFields::written({3, 0}), (std::vector<std::int64_t>{0, 3}));
    EXPECT_EQ(RangeGroupFields::written({100, 5, 100, 12}), (std::vector<std::int64_t>{5, 12, 100}));

    struct Frequency {
        double stored;
        double read;
    };
    // Frequencies are held between 0 and 1. NaN needs its own rule and reads as 0, because
    // comparisons with it are false and a plain clamp would let it through.
    const Frequency frequencies[] = {
        {1.5, 1}, {-0.2, 0}, {notANumber, 0}, {0.35, 0.35}, {std::numeric_limits<double>::infinity(), 1}, {0, 0}};
    for (const auto& f : frequencies) {
        SCOPED_TRACE(f.stored);
        EXPECT_EQ(RangeGroupFields::frequency(f.stored), f.read);
    }

    using Scope = RangeGroupFields::Scope;
    struct ScopeCase {
        const char* raw;
        Scope scope;
    };
    // Scope names are matched with exact case, and anything else, including an empty text, reads
    // as contains.
    const ScopeCase scopes[] = {{"excludes", Scope::excludes}, {"highCard", Scope::highCard},
                                {"contains", Scope::contains}, {"", Scope::contains},
                                {"highcard", Scope::contains}, {"HighCard", Scope::contains}};
    for (const auto& s : scopes) {
        SCOPED_TRACE(s.raw);
        EXPECT_EQ(RangeGroupFields::scope(s.raw), s.scope);
    }
    // A scope added to the enumeration has to be added to this list too, or its stored name goes
    // unchecked here.
    for (const Scope s : {Scope::contains, Scope::highCard, Scope::excludes})
        EXPECT_EQ(RangeGroupFields::scope(RangeGroupFields::scopeName(s)), s);
}

TEST(RangeGroupFields, ColourPositionsWrapIntoThePalette)
{
    struct Case {
        std::int64_t colorIndex;
        int palette;
    };
    // The palette has eight entries. The remainder operator in C++ keeps the sign, so -9 leaves -1
    // and needs 8 added to give 7; -8 leaves 0 and must stay 0, not become 8.
    const Case cases[] = {{0, 0}, {7, 7}, {8, 0}, {9, 1}, {-1, 7}, {-8, 0}, {-9, 7}, {1'000'000'001, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorIndex);
        EXPECT_EQ(RangeGroupFields::paletteIndex(c.colorIndex), c.palette);
    }
    // The next position follows the largest one in use and does not fill gaps: 2 and 5 give 6,
    // although 3 and 4 are free.
    EXPECT_EQ(RangeGroupFields::nextColorIndex({2, 5}), 6);
    EXPECT_EQ(RangeGroupFields::nextColorIndex({}), 0);
}

TEST(RangeGroupFields, StoredColourPositionsAreKeptAndOnlyDamagedOnesReadAsTheirPaletteEntry)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = RangeGroupFields::MAX_COLOR_INDEX;
    struct Case {
        std::int64_t stored;
        std::int64_t read;
    };
    // Positions from 0 to the maximum are kept as stored, so 9 stays 9 although it shows as
    // palette entry 1. Values outside are replaced by their palette entry: -3 gives 5, and the
    // largest 64-bit number gives 7, as it is one below a multiple of 8.
    const Case cases[] = {{0, 0},  {7, 7},  {9, 9},       {2, 2},        {highest, highest}, {highest + 1, 0},
                          {-1, 7}, {-3, 5}, {largest, 7}, {smallest, 0}, {largest - 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(RangeGroupFields::colorIndex(c.stored), c.read);
        // Replacing a damaged position must not change the colour shown, so the palette entry has
        // to be the same before and after reading.
        EXPECT_EQ(RangeGroupFields::paletteIndex(RangeGroupFields::colorIndex(c.stored)),
                  RangeGroupFields::paletteIndex(c.stored));
    }

    // The next group's position is the one after the largest read position.
    struct NextCase {
        std::vector<std::int64_t> stored;
        std::int64_t next;
    };
    // Positions are read before the largest is chosen: -3 reads as 5, so 6 follows. The largest
    // 64-bit number reads as 7 and gives 8; adding 1 to the raw value would overflow.
    const NextCase nexts[] = {{{-3}, 6},       {{9, 2}, 10},
                              {{largest}, 8},  {{largest, smallest, 3}, 8},
                              {{smallest}, 1}, {{highest, largest}, highest + 1}};
    for (const auto& n : nexts) {
        // front() needs a list with at least one entry, so the empty case is checked in the test
        // above and must not be added to this table.
        SCOPED_TRACE(n.stored.front());
        EXPECT_EQ(RangeGroupFields::nextColorIndex(n.stored), n.next);
    }
}

TEST(ReplayFields, UnrecognisedRawTextsReadAsTheirFallbacks)
{
    // Raw texts are matched with exact case. Ante format and money unit have a fallback value,
    // whereas the cursor street reads as no value, because a replay may have no cursor position.
    EXPECT_EQ(ReplayFields::anteFormat("BigBlind"), HHAnteFormat::perPlayer);
    EXPECT_EQ(ReplayFields::anteFormat("bigBlind"), HHAnteFormat::bigBlind);
    EXPECT_EQ(ReplayFields::moneyUnit("CENTS"), HHMoneyUnit::chips);
    EXPECT_EQ(ReplayFields::moneyUnit("cents"), HHMoneyUnit::cents);
    EXPECT_EQ(ReplayFields::cursorStreet("Flop"), std::nullopt);
    EXPECT_EQ(ReplayFields::cursorStreet("turn"), HHStreet::turn);
    EXPECT_EQ(ReplayFields::cursorStreet(""), std::nullopt);
    // Any negative number means no action, but -1 is the one written for it. 0 is a real position,
    // the first action.
    EXPECT_EQ(ReplayFields::cursorAction(-7), std::nullopt);
    EXPECT_EQ(ReplayFields::cursorAction(0), 0);
    EXPECT_EQ(ReplayFields::cursorStreetText(std::nullopt), "");
    EXPECT_EQ(ReplayFields::cursorActionValue(std::nullopt), -1);
    EXPECT_EQ(ReplayFields::cursorStreetText(HHStreet::turn), "turn");

    // The free function reports an unknown verb as no value, while ReplayFields::verb() turns it
    // into fold. Use the former where the difference matters.
    EXPECT_EQ(replayVerbFromRaw("Fold"), std::nullopt);
    EXPECT_EQ(replayVerbFromRaw(""), std::nullopt);
    EXPECT_EQ(replayVerbFromRaw("post"), ReplayVerb::post);
    EXPECT_EQ(ReplayFields::verb("Raise"), ReplayVerb::fold);
    // Runs over the full list of verbs, so each one's raw text must read back as itself and not
    // fall into the fold fallback.
    for (const ReplayVerb verb : allReplayVerbs)
        EXPECT_EQ(ReplayFields::verb(rawValue(verb)), verb);
}

TEST(ReplayFields, CursorPositionsCountOverAllStreets)
{
    // The cursor is one index over all streets. With these counts, actions 0 to 3 lie on the first
    // street, 4 and 5 on the second, none on the third and 6 on the fourth.
    const std::vector<std::int64_t> counts{4, 2, 0, 1};
    EXPECT_EQ(ReplayFields::cursorActionAtEnd(counts, 0), 3);
    EXPECT_EQ(ReplayFields::cursorActionAtEnd(counts, 1), 5);
    // A street without actions ends where the one before it ended, so index 2 gives 5 again.
    EXPECT_EQ(ReplayFields::cursorActionAtEnd(counts, 2), 5);
    // With no actions so far the result is -1, the same value that stands for no cursor action.
    EXPECT_EQ(ReplayFields::cursorActionAtEnd(std::vector<std::int64_t>{0, 0}, 1), -1);
    EXPECT_EQ(ReplayFields::streetOfAction(counts, 5), 1u);
    // Action 6 skips the empty third street. Index 7 equals the total number of actions, one past
    // the last, and so has no street.
    EXPECT_EQ(ReplayFields::streetOfAction(counts, 6), 3u);
    EXPECT_EQ(ReplayFields::streetOfAction(counts, 7), std::nullopt);
    EXPECT_EQ(ReplayFields::streetOfAction(counts, -1), std::nullopt);

    EXPECT_EQ(ReplayFields::potInBigBlinds(650, 100), 6.5);
    // A big blind of 0 gives no value, which avoids a division by zero. An empty pot gives none as
    // well, instead of 0.
    EXPECT_EQ(ReplayFields::potInBigBlinds(650, 0), std::nullopt);
    EXPECT_EQ(ReplayFields::potInBigBlinds(0, 100), std::nullopt);
}

TEST(ReplayFields, PositionsRunFromTheButtonInSeatOrder)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> seats;
        std::optional<std::int64_t> button;
        Texts positions;
    };
    // Results follow the order in which the seats are passed, not the order round the table. With
    // the button on 6, the next seats upwards are 8 as SB, then wrapping to 1 as BB, 2, 3 and 5.
    // With two players the button is labelled SB. Ten players, a single player, or a button that
    // is missing or on an unused seat leave all the texts empty.
    const Case cases[] = {
        {"six-handed", {1, 2, 3, 5, 6, 8}, 6, {"BB", "UTG", "HJ", "CO", "BTN", "SB"}},
        {"seats in any order", {8, 1, 6}, 6, {"SB", "BB", "BTN"}},
        {"heads-up", {3, 7}, 7, {"BB", "SB"}},
        {"manual six", {1, 2, 3, 4, 5, 6}, 1, {"BTN", "SB", "BB", "UTG", "HJ", "CO"}},
        {"nine", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9, {"SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO", "BTN"}},
        {"ten players", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, Texts(10)},
        {"no button seat", {1, 2, 3}, std::nullopt, Texts(3)},
        {"nobody on the button", {1, 2, 3}, 4, Texts(3)},
        {"one player", {1}, 1, Texts(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplayFields::positions(c.seats, c.button), c.positions);
    }
}

TEST(ReplayFields, SeatCardsSourceKeysAndAutomaticTags)
{
    // Unreadable entries and repeats go first, then at most two cards are kept, so Kd is still
    // reached after three entries that add just one card, and 2c is cut.
    EXPECT_EQ(cardTexts(ReplayFields::seatCards({"AhK", "Ah", "ah", "Kd", "2c"})), "AhKd");
    EXPECT_EQ(cardTexts(ReplayFields::seatCards({"Ah", "Ah"})), "Ah");
    // The tournament number takes precedence and the file name stands in when it is empty. With
    // neither, the key is empty, for which playerLabels() finds no labels.
    EXPECT_EQ(ReplayFields::sourceKey("123", "a.txt"), "123");
    EXPECT_EQ(ReplayFields::sourceKey("", "a.txt"), "a.txt");
    EXPECT_EQ(ReplayFields::sourceKey("", std::nullopt), "");
    EXPECT_EQ(ReplayFields::automaticTags("cash"), (Texts{"imported", "cash"}));
    EXPECT_EQ(ReplayFields::automaticTags("tournament"), (Texts{"imported", "tournament"}));
    // Just the exact kinds "cash" and "tournament" add a second tag, so an unknown or differently
    // cased kind does not end up among the tags.
    EXPECT_EQ(ReplayFields::automaticTags(""), Texts{"imported"});
    EXPECT_EQ(ReplayFields::automaticTags("Cash"), Texts{"imported"});
}
