// Tournament summaries.
#include "CorvanePersistence/handhistory/HHSummaryParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

// Asks the summary test and the full parser about the same text and requires them to agree in one
// direction: a text may pass the test yet give no record.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool summary = HHSummaryParser::isSummary(text);
    const auto parsed = HHSummaryParser::parse(text);
    fuzz::check(!parsed || summary, "only a summary gives a summary record");
    // Without a newline, find gives npos and the whole text is the header.
    HHSummaryParser::parseHeader(text.substr(0, text.find('\n')));
    return 0;
}
