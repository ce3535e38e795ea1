// The hero hand typed beside the equity view.
#include "CorvaneCore/equity/EquityCalculator.h"
#include "tests/fuzz/FuzzInput.h"

#include <string_view>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto hero = EquityCalculator::parseHero(text))
        fuzz::check(hero->card1() != hero->card2(), "a hero hand holds two different cards");
    return 0;
}
