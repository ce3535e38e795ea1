/*
 * Lists each grid class's combo indexes in a table built on first use, so callers need not create
 * a vector of combinations each time.
 */
#include "CorvaneCore/ranges/ClassCombos.h"

#include "CorvaneCore/ranges/RangeCell.h"

namespace corvane {

const ClassCombos& classCombos(int classIndex)
{
    static const std::array<ClassCombos, CLASS_NB> table = [] {
        std::array<ClassCombos, CLASS_NB> classes;
        for (int i = 0; i < CLASS_NB; ++i) {
            // Index 14 gives row 1, column 1: KK.
            const RangeCell cell{i / GRID_SIZE, i % GRID_SIZE, 0.0};
            for (const HandCombo& combo : cell.allCombos())
                classes[i].index[classes[i].size++] = static_cast<std::uint16_t>(combo.index());
        }
        return classes;
    }();
    return table[classIndex];
}

} // namespace corvane
