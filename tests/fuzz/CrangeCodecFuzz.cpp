// Range files, and their import into library records.
#include "CorvaneCore/base/Error.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/rangefiles/CrangeCodec.h"
#include "CorvanePersistence/rangefiles/CrangeErrors.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

namespace {

// Drops the results: the conversions run only to show that they finish or throw an Error, which
// the callers catch. Another kind of exception would escape and stop the fuzzer.
void import(const CrangeDocument& document)
{
    RangeConversions::rangeModel(document.range);
    RangeConversions::boardScenario(document.range.board, document.range.deadCards);
    // An absent board is replaced by an empty one, so this conversion runs for documents without a
    // board too.
    RangeConversions::board(document.range.board.value_or(CrangeBoard{}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const CrangeDocument document = CrangeCodec::decode(bytes);
        import(document);
        std::string written;
        try {
            written = CrangeCodec::encode(document);
        } catch (const EncodingError&) {
            return 0; // a weight or time that is not finite, or text that is not UTF-8
        }
        fuzz::check(CrangeCodec::decode(written) == document, "decode(encode(x)) == x for range files");
    } catch (const Error&) {
    }
    // Has a try block of its own, so bytes that decode() refuses still reach decodeImport().
    try {
        import(CrangeCodec::decodeImport(bytes));
    } catch (const Error&) {
    }
    return 0;
}
