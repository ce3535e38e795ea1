#pragma once

#include "CorvaneCore/cards/Card.h"

#include <span>
#include <string>
#include <string_view>

namespace corvane {

// The first line of a spot's notes with visible text, without its bullet marker (at most six
// leading spaces, then a dash that ends the line or is followed by a space) and outer blanks and
// tabs; "" when there is none.
std::string firstNotesLine(std::string_view notes);

// The dead cards as symbol texts joined with one space ("A♠ K♦"), "none" for no cards.
std::string deadCardsSymbolLine(std::span<const Card> cards);

} // namespace corvane
