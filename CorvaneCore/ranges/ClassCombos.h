#pragma once

#include "CorvaneCore/cards/HandCombo.h"

#include <array>
#include <cstdint>

namespace corvane {

// The combinations of one grid class as dense combo indexes, in RangeCell::allCombos()
// order: 6 for a pair, 4 suited, 12 offsuit.
struct ClassCombos {
    std::array<std::uint16_t, 12> index{};
    int size = 0;

    const std::uint16_t* begin() const { return index.data(); }
    const std::uint16_t* end() const { return index.data() + size; }
};

// The combinations of the class at classIndex (row * 13 + col); the table is built once.
const ClassCombos& classCombos(int classIndex);

} // namespace corvane
