#pragma once

#include "CorvaneCore/ranges/RangeStringCodec.h"

namespace corvane {

class MatrixModel;

// Puts the seat's range as the grid shows it (its groups applied) on the clipboard as plain
// text in the given style, replacing whatever was there.
void copyRange(const MatrixModel& model, RangeStringCodec::Style style);

} // namespace corvane
