// Combination strings, the keys of every stored weight map.
#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Text that does not parse is passed over; the checks apply only to what combo() accepts.
    if (const auto combo = ComboCoding::combo(text)) {
        const std::string written = ComboCoding::string(*combo);
        fuzz::check(written.size() == 4, "a combination string has four characters");
        // Compares parsed values, not texts, so an accepted input may be spelled differently from
        // the written form.
        fuzz::check(ComboCoding::combo(written) == combo, "a written combination string reads back");
    }
    return 0;
}
