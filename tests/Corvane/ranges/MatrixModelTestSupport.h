#pragma once

#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/MatrixModel.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace corvane::test {

// Every combination of the cell at the weight in the painted range, recomposed.
inline void fillCell(MatrixModel& model, int cell, double weight)
{
    WeightedRange range = model.weighted();
    for (const int index : ClassMeta::cellCombos(cell))
        range.setAt(index, weight);
    model.setWeighted(range);
    model.recompose();
}

// A seat's model wired as a spot wires it: a mirror and a 200-step undo manager.
class EditingTest : public ::testing::Test {
protected:
    EditingTest()
    {
        model.setMirror(mirror);
        model.setSessionUndoManager(&undo);
    }

    // The steps that undo can take back.
    int steps() const { return undo.stack()->index(); }

    // Every combination of the cell at the weight in the painted range.
    void fill(int cell, double weight) { fillCell(model, cell, weight); }

    // The painted weight of every combination of the cell when they are all equal, else -1.
    double weightOf(int cell) const
    {
        const ClassCombos& combos = ClassMeta::cellCombos(cell);
        const double first = model.weighted().weightAt(combos.index[0]);
        for (const int index : combos)
            if (model.weighted().weightAt(index) != first)
                return -1;
        return first;
    }

    static RangeGroup group(const char16_t* name, std::set<int> cells, bool locked = false)
    {
        RangeGroup g;
        g.name = QString::fromUtf16(name);
        g.cells = std::move(cells);
        g.isLocked = locked;
        return g;
    }

    UndoManager undo{200};
    std::shared_ptr<HandRange> mirror = std::make_shared<HandRange>();
    MatrixModel model;
};

} // namespace corvane::test
