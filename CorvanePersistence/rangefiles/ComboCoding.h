#pragma once

#include "CorvaneCore/cards/HandCombo.h"

#include <optional>
#include <string>
#include <string_view>

// Combination strings: a holding as four characters, rank and suit of the first card then of
// the second ("AhKh", "AcAs"). They key every stored combo-weight map, so the written form
// must never change.
namespace corvane::ComboCoding {

// The holding's combination string, first card first.
std::string string(HandCombo combo);

// Reads a combination string in either card order and letter case, after trimming tabs and
// Unicode space separators (not line breaks); nothing for anything else.
std::optional<HandCombo> combo(std::string_view text);

} // namespace corvane::ComboCoding
