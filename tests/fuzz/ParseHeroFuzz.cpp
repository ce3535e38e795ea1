// The hero hand typed beside the equity view.
#include "CorvaneCore/base/Utf8.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>
#include <string_view>

using namespace corvane;

namespace {

// The text with every sequence that is not well-formed UTF-8 taken out.
std::string wellFormedPart(std::string_view text)
{
    std::string kept;
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8::Decoded d = Utf8::decode(text, pos);
        if (d.wellFormed)
            kept.append(text.substr(pos, d.length));
        pos += d.length;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto hero = EquityCalculator::parseHero(text);
    if (hero)
        fuzz::check(hero->card1() != hero->card2(), "a hero hand holds two different cards");
    fuzz::check(hero == EquityCalculator::parseHero(wellFormedPart(text)),
                "bytes that are not well-formed UTF-8 are no letters");
    return 0;
}
