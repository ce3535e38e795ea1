#pragma once

#include "CorvaneCore/board/FilterContext.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

// The line a search that found nothing shows: "No ranges match “BTN 3-bet”. Clear the search to
// see them all." for the plural noun "ranges".
QString noMatchLine(QStringView noun, QStringView query);

// The weight of the combinations in the key's set that lie in none of the sets of the other
// keys, summed over the weighted list in its order: what an Analysis row holds beyond its
// sub-rows. None without a list; 0 when the key has no set or an empty one. A key without a
// set takes nothing away.
std::optional<double> remainderWeight(std::string_view key, std::span<const std::string> minus,
                                      std::optional<std::span<const FilterContext::WeightedCombo>> weights,
                                      const FilterContext::Members& sets);

} // namespace corvane
