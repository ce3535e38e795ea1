#pragma once

#include "Corvane/ranges/ClassMeta.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace corvane {

// The quick-select buttons of the range tools: each names a fixed list of grid cells that one
// click adds to the range, or takes out when all of them are already full.
enum class QuickSelect : std::uint8_t { all, pocket, broadway, suited };

inline constexpr std::array<QuickSelect, 4> allQuickSelects{QuickSelect::all, QuickSelect::pocket,
                                                            QuickSelect::broadway, QuickSelect::suited};

// "All", "Pocket", "Broadway", "Suited".
QString title(QuickSelect kind);

// The kind's cells row by row, built once: every cell; the pairs; the broadway classes then the
// pairs from tens up; the suited classes.
const std::vector<ClassMeta::Cell>& cells(QuickSelect kind);

// "Click: add pocket to the range", or "Click: remove pocket from the range" when every cell
// of the kind is already full.
QString help(QuickSelect kind, bool allFull);

} // namespace corvane
