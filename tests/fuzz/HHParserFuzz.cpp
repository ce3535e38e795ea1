// Hand-history exports, read whole.
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

// Takes the raw input as one export, with no bytes set aside for choices, and holds the parsed
// session to its bounds on notes and skipped hands.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SessionParse session = HHParser::parse(text);
    fuzz::check(session.notes.size() <= 201, "an export gives at most 201 notes");
    fuzz::check(session.skippedHands >= 0, "the skipped count is never negative");
    return 0;
}
