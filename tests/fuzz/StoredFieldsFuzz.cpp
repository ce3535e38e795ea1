// The readers of stored record fields, as a damaged or foreign library hands them over.
#include "CorvanePersistence/library/RangeGroupFields.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/StoredText.h"
#include "tests/fuzz/FuzzInput.h"

#include <map>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// Feeds one input to one of five groups of field readers, chosen by its first byte. The helpers
// build lists and maps from the same FuzzInput, passed by reference, so each draw decides what the
// later ones see. Where a reader's result has a known range or must survive a round trip, that is
// checked; the other readers are called only to show that they return on such input.
std::vector<std::string> texts(fuzz::FuzzInput& input)
{
    std::vector<std::string> values(input.byte() % 10);
    for (auto& value : values)
        value = input.text();
    return values;
}

std::vector<std::int64_t> numbers(fuzz::FuzzInput& input)
{
    // Zero to nine values, so a byte of 23 gives three and a byte of 20 gives an empty list. The
    // values are passed on unclamped, which leaves range checks to the readers.
    std::vector<std::int64_t> values(input.byte() % 10);
    for (auto& value : values)
        value = input.int64();
    return values;
}

std::map<std::string, std::string> textMap(fuzz::FuzzInput& input)
{
    std::map<std::string, std::string> values;
    // A repeated key keeps its last value, so the map can hold fewer entries than the count drawn.
    for (int count = input.byte() % 6; count > 0; --count)
        values.insert_or_assign(std::string(input.text()), std::string(input.text()));
    return values;
}

void rangeGroup(fuzz::FuzzInput& input)
{
    for (const int cell : RangeGroupFields::cells(numbers(input)))
        fuzz::check(cell >= 0 && cell < 169, "stored cells read as grid cells");
    for (const int suit : RangeGroupFields::suits(numbers(input)))
        fuzz::check(suit >= 0 && suit < 4, "stored suits read as suits");
    const double frequency = RangeGroupFields::frequency(input.real());
    // A NaN fails both comparisons, so this also requires the reader to turn NaN into a number.
    fuzz::check(frequency >= 0 && frequency <= 1, "a stored frequency reads within 0...1");
    RangeGroupFields::scope(input.text());
    const auto colours = numbers(input);
    for (const std::int64_t stored : colours) {
        const int palette = RangeGroupFields::paletteIndex(stored);
        fuzz::check(palette >= 0 && palette < RangeGroupFields::GROUP_COLOR_NB, "a colour is a palette entry");
        // Normalising a stored position must not change its colour: the palette entry is the same
        // whether it is taken from the raw number or from the position read from it.
        fuzz::check(RangeGroupFields::paletteIndex(RangeGroupFields::colorIndex(stored)) == palette,
                    "a read colour position keeps its colour");
    }
    const std::int64_t next = RangeGroupFields::nextColorIndex(colours);
    fuzz::check(next >= 0 && next <= RangeGroupFields::MAX_COLOR_INDEX + 1, "the next colour position fits an int");
}

void spot(fuzz::FuzzInput& input)
{
    SpotFields::boardSlotTexts(SpotFields::boardSlots(texts(input)));
    SpotFields::boardStreet(texts(input));
    fuzz::check(SpotFields::deadCards(texts(input)).size() <= SpotFields::maxDeadCards, "at most eight dead cards");
    SpotFields::tags(texts(input));
    const auto overrides = textMap(input);
    const std::string_view key = input.text();
    SpotFields::overrideValue(overrides, key);
    SpotFields::overrideFlag(overrides, key);
    // The list drawn may be empty or hold numbers that are no seat, and the selection made from it
    // must still be a valid seat index.
    const auto present = SeatFields::presentSeats(numbers(input));
    const int seat = SpotFields::selectedSeat(input.int64(), present);
    fuzz::check(seat >= 0 && seat < SeatFields::SEAT_NB, "the selected seat is a seat");
    // The duplicate's name is built from the written form of the name, not from the raw text.
    SpotFields::duplicateName(SpotFields::writtenName(input.text()));
    SpotFields::writtenSchemaVersion(input.int64());
    SpotFields::isUntitledName(input.text());
}

void seat(fuzz::FuzzInput& input)
{
    SeatFields::ComboWeights weights;
    for (int count = input.byte() % 8; count > 0; --count)
        weights.insertOrAssign(input.text(), input.real());
    // The weights go to a range and back, so the second conversion sees only ranges the first can
    // produce.
    SeatFields::comboWeights(SeatFields::weightedRange(weights));
    // The predicate looks only at the key's length, so that drawn keys can get either answer: "ab"
    // passes and "abc" does not.
    SeatFields::filterModes(textMap(input), [](std::string_view key) { return key.size() % 2 == 0; });
}

void replay(fuzz::FuzzInput& input)
{
    ReplayFields::anteFormat(input.text());
    ReplayFields::moneyUnit(input.text());
    ReplayFields::cursorStreet(input.text());
    ReplayFields::cursorAction(input.int64());
    ReplayFields::verb(input.text());
    ReplayFields::potInBigBlinds(input.int64(), input.int64());
    // The action counts are the sizes of stored lists, never stored numbers.
    std::vector<std::int64_t> counts(input.byte() % 5);
    for (auto& count : counts)
        count = input.byte();
    // The second argument is drawn apart from the list, so it can reach or pass its size, as 4
    // does with two counts.
    ReplayFields::cursorActionAtEnd(counts, input.byte() % 5);
    ReplayFields::streetOfAction(counts, input.int64());
    ReplayFields::seatCards(texts(input));
    ReplayFields::manualStackChips(input.real());
    ReplayFields::manualAnteChips(input.real());
    ReplayFields::automaticTags(input.text());
}

void text(fuzz::FuzzInput& input)
{
    const std::string_view stored = input.rest();
    const std::string_view trimmed = StoredText::trimmed(stored);
    // A text trimmed to nothing passes, since an empty view is found at position 0.
    fuzz::check(stored.find(trimmed) != std::string_view::npos, "a trimmed text is part of the text");
    fuzz::check(StoredText::prefix(stored, input.byte()).size() <= stored.size(), "a prefix is part of the text");
    StoredText::folded(stored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    // Changing the divisor sends saved inputs to other readers: a first byte of 7 picks seat now,
    // but would pick spot with six cases.
    switch (input.byte() % 5) {
    case 0: rangeGroup(input); break;
    case 1: spot(input); break;
    case 2: seat(input); break;
    case 3: replay(input); break;
    default: text(input); break;
    }
    return 0;
}
