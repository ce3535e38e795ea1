#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace corvane {

// The number of an untitled spot name: 0 for the empty name and for "Untitled", the number
// of "Untitled " followed by ASCII digits only (leading zeros allowed), and nothing for every
// other name or for digits beyond a signed 64-bit integer. Letter case counts.
std::optional<std::int64_t> untitledNumber(QStringView name);

} // namespace corvane
