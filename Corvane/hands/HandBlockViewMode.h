#pragma once

#include "CorvaneCore/base/RawValueTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

class Preferences;

// How the Hand block shows the played hand: its rows as text lines, as a table with the felt,
// or one short line per street.
enum class HandBlockViewMode : std::uint8_t { text, table, line };

inline constexpr auto handBlockViewModeTexts = rawValueTable<HandBlockViewMode>("text", "table", "line");
inline constexpr std::array<HandBlockViewMode, 3> allHandBlockViewModes = handBlockViewModeTexts.cases();

constexpr std::string_view rawValue(HandBlockViewMode mode)
{
    return handBlockViewModeTexts.text(mode);
}
// The mode whose raw value this is exactly; nothing for any other text.
constexpr std::optional<HandBlockViewMode> handBlockViewModeFromRaw(std::string_view text)
{
    return handBlockViewModeTexts.find(text);
}

// The preference the Hand block remembers its mode in.
inline const QString handBlockViewModeKey = QStringLiteral("handBlockViewMode");

// The stored mode: "table" and "line" as they read; anything else, or nothing, is text.
HandBlockViewMode storedHandBlockViewMode(const Preferences& defaults);

} // namespace corvane
