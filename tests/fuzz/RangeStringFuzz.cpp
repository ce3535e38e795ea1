// Range strings: the codec and the class-notation tokens.
#include "CorvaneCore/ranges/RangeParser.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

// Reads one input twice, first as class-notation tokens whose cells must lie on the 13 by 13 grid,
// then as a whole range string. Neither reading is guarded, so an exception thrown over malformed
// text ends the run as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& token : RangeParser::tokens(text))
        for (const std::uint8_t cell : RangeParser::cellsOf(token))
            fuzz::check(cell < 169, "a token names grid cells only");

    // A written range reads back as itself, in both styles.
    const WeightedRange range = RangeStringCodec::parse(text);
    for (const auto style : {RangeStringCodec::Style::plain, RangeStringCodec::Style::upi}) {
        const std::string written = RangeStringCodec::serialize(range, style);
        const std::string again = RangeStringCodec::serialize(RangeStringCodec::parse(written), style);
        // Compares two written forms rather than the input with the first, as the input may spell
        // the same range differently.
        fuzz::check(written == again, "a parsed range string written and read back is the same range");
    }
    return 0;
}
