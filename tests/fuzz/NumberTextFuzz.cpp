// Numbers as the stored and shown texts write them.
#include "CorvaneCore/base/NumberText.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <string_view>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = readNumber(text);
    if (value && !std::isnan(*value)) {
        const auto back = readNumber(shortestText(*value));
        fuzz::check(back == value && std::signbit(*back) == std::signbit(*value),
                    "the shortest text of a number reads back as the same number");
    }
    return 0;
}
