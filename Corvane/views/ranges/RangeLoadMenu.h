#pragma once

#include "Corvane/spots/RangeLoadItems.h"

#include <vector>

class QMenu;

namespace corvane {

class MatrixModel;

// Puts range load items into a menu: each section's title as a disabled header, then one
// action per item, which loads it into the model while the model lives.
void addRangeLoadItems(QMenu& menu, const std::vector<RangeLoadItems::Section>& sections, MatrixModel& model);

} // namespace corvane
