/*
 * Pairs the type styles with printable names, so that tests can loop over them and say which one
 * failed.
 */
#pragma once

#include "Corvane/components/design/TypeStyle.h"

#include <array>

namespace corvane::test {

// Points at the style object itself rather than a copy, so a test can single out one style by its
// address.
struct NamedStyle {
    const char* name;
    const TypeStyle* style;
};

// The fourteen styles by name, in the order the interface lists them.
inline constexpr std::array<NamedStyle, 14> typeStyles{{
    {"display", &TypeStyle::display},
    {"title", &TypeStyle::title},
    {"heading", &TypeStyle::heading},
    {"bodyStrong", &TypeStyle::bodyStrong},
    {"body", &TypeStyle::body},
    {"control", &TypeStyle::control},
    {"row", &TypeStyle::row},
    {"caption", &TypeStyle::caption},
    {"eyebrow", &TypeStyle::eyebrow},
    {"sectionCaps", &TypeStyle::sectionCaps},
    {"cardRank", &TypeStyle::cardRank},
    {"cellLabel", &TypeStyle::cellLabel},
    {"cellCount", &TypeStyle::cellCount},
    {"mono", &TypeStyle::mono},
}};

} // namespace corvane::test
