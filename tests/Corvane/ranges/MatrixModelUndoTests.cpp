#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/MatrixModel.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

using Cell = MatrixModel::Cell;

std::vector<std::vector<double>> topGrid(double percent)
{
    return HandRanking::topPercentWeights(percent, HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov));
}

class MatrixModelUndo : public EditingTest {};

} // namespace

TEST_F(MatrixModelUndo, EachOperationIsOneNamedStepThatUndoesAndRedoes)
{
    struct Case {
        const char16_t* name;
        std::function<void(MatrixModel&)> edit;
    };
    WeightedRange imported;
    imported.set(combo("7h2c"), 0.5);
    WeightedRange applied;
    applied.set(combo("9s8s"), 1);
    const std::vector<Case> cases{
        {u"Paint", [](MatrixModel& m) { m.toggle(2, 2); }},
        {u"Paint", [](MatrixModel& m) { m.removeCell(0, 0); }},
        {u"Paint",
         [](MatrixModel& m) { m.fillDownTo(5, 5, HandRanking::cachedOrder(HandRankingMode::sklanskyChubukov)); }},
        {u"Paint", [](MatrixModel& m) { m.paintCells(MatrixModel::cellsInRow(3)); }},
        {u"Paint", [](MatrixModel& m) { m.paintSelection(MatrixModel::cellsInColumn(4), true); }},
        {u"Paste Frequency", [](MatrixModel& m) { m.pasteFrequency(MatrixModel::cellsInRow(6)); }},
        {u"Clear Range", [](MatrixModel& m) { m.clearRange(); }},
        {u"Invert Range", [](MatrixModel& m) { m.invertRange(); }},
        {u"Import Range", [&](MatrixModel& m) { m.importRange(imported); }},
        {u"Apply Range", [&](MatrixModel& m) { m.applyRange(applied); }},
        {u"Top %", [](MatrixModel& m) { m.applyTopPercent(topGrid(12)); }},
        {u"Range String", [](MatrixModel& m) { m.applyRangeString(u"QQ+,AKs"_s); }},
    };
    fill(AA, 1);
    fill(AKs, 0.5);
    MatrixModel::setFrequencyClipboard(FrequencyClipboard(std::vector<double>{1, 0.5}));
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        undo.removeAll();
        model.setLastCoalesceKey(std::nullopt);
        const WeightedRange before = model.weighted();
        c.edit(model);
        const WeightedRange after = model.weighted();
        ASSERT_NE(after, before);
        EXPECT_EQ(steps(), 1);
        EXPECT_EQ(undo.undoActionName(), QString::fromUtf16(c.name));

        undo.undo();
        EXPECT_EQ(model.weighted(), before);
        EXPECT_EQ(model.composed(), before);
        EXPECT_EQ(undo.redoActionName(), QString::fromUtf16(c.name));
        undo.redo();
        EXPECT_EQ(model.weighted(), after);
        EXPECT_EQ(undo.undoActionName(), QString::fromUtf16(c.name));
    }
}

TEST_F(MatrixModelUndo, APaintDragIsOneStepAndUndoPutsGroupMembershipBack)
{
    model.setGroups({group(u"Pairs", {AA, 14, 28}), group(u"Suited", {AKs, 2})});
    model.recompose();
    model.openGesture(u"Paint"_s);
    for (const Cell cell : {Cell{0, 0}, Cell{0, 1}, Cell{0, 2}, Cell{0, 3}, Cell{1, 1}})
        model.paintSelection({&cell, 1}, true);
    model.closeGesture();

    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Paint"_s);
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{28}));
    EXPECT_TRUE(model.groups()[1].cells.empty());
    EXPECT_EQ(weightOf(3), 1.0);

    undo.undo();
    EXPECT_TRUE(model.weighted().isEmpty());
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{AA, 14, 28}));
    EXPECT_EQ(model.groups()[1].cells, (std::set<int>{AKs, 2}));
    undo.redo();
    EXPECT_EQ(model.groups()[0].cells, (std::set<int>{28}));
    EXPECT_EQ(model.weighted().size(), 6 + 4 + 4 + 4 + 6);
}

TEST_F(MatrixModelUndo, AGestureTakesItsOwnNameAndLeavesNoStepWhenNothingChanges)
{
    MatrixModel::setFrequencyClipboard(FrequencyClipboard(std::vector<double>{1}));
    model.openGesture(u"Paint"_s);
    model.pasteFrequency(MatrixModel::cellsInRow(0));
    model.applyTopPercent(topGrid(5));
    model.closeGesture();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Paint"_s);

    // A drag that stays on the cells of a locked group.
    undo.removeAll();
    model.setGroups({group(u"Locked", {AA, AKs}, true)});
    model.openGesture(u"Paint"_s);
    for (const Cell cell : {Cell{0, 0}, Cell{0, 1}})
        model.paintSelection({&cell, 1}, false);
    model.closeGesture();
    EXPECT_EQ(steps(), 0);
}

TEST_F(MatrixModelUndo, TopPercentMovesCoalesceUntilTheSliderIsReleased)
{
    model.applyTopPercent(topGrid(10));
    model.applyTopPercent(topGrid(20));
    const WeightedRange atTwenty = model.weighted();
    EXPECT_EQ(steps(), 1);
    model.setLastCoalesceKey(std::nullopt); // released
    model.applyTopPercent(topGrid(30));
    EXPECT_EQ(steps(), 2);

    undo.undo();
    EXPECT_EQ(model.weighted(), atTwenty);
    undo.undo();
    EXPECT_TRUE(model.weighted().isEmpty());

    // Undo ends a run too: the next move is a step of its own.
    undo.redo();
    model.applyTopPercent(topGrid(40));
    EXPECT_EQ(steps(), 2);
    EXPECT_FALSE(undo.canRedo());
}

TEST_F(MatrixModelUndo, AStepWithoutAKeyEndsTheRun)
{
    model.applyTopPercent(topGrid(10));
    model.toggle(12, 12);
    model.applyTopPercent(topGrid(20));
    EXPECT_EQ(steps(), 3);
    EXPECT_EQ(undo.undoActionName(), u"Top %"_s);
}

TEST_F(MatrixModelUndo, DisabledRegistrationLeavesNoStepAndKeepsTheRun)
{
    model.applyTopPercent(topGrid(10));
    undo.disableRegistration();
    model.toggle(12, 12);
    EXPECT_EQ(weightOf(12 * 13 + 12), 1.0);
    undo.enableRegistration();
    model.applyTopPercent(topGrid(20));
    EXPECT_EQ(steps(), 1);
    undo.undo();
    EXPECT_TRUE(model.weighted().isEmpty());
}

TEST_F(MatrixModelUndo, WithoutAnUndoManagerEditsStillHappen)
{
    auto gone = std::make_unique<UndoManager>();
    model.setSessionUndoManager(gone.get());
    gone.reset();
    EXPECT_EQ(model.sessionUndoManager(), nullptr);
    model.applyTopPercent(topGrid(10));
    model.toggle(12, 12);
    EXPECT_EQ(weightOf(12 * 13 + 12), 1.0);
    // No registration took place, so the run state is as it was.
    EXPECT_EQ(model.lastCoalesceKey(), std::nullopt);
}

TEST_F(MatrixModelUndo, RestoringGroupsNeverLowersTheNextColourIndex)
{
    RangeGroup locked = group(u"Locked", {AA}, true);
    locked.colorIndex = 6;
    model.restore({std::nullopt, std::vector<RangeGroup>{locked}}, u"Delete Group"_s);
    EXPECT_EQ(model.nextColorIndex(), 7);
    EXPECT_EQ(model.composed().weightAt(ClassMeta::cellCombos(AA).index[0]), 1.0);
    EXPECT_EQ(undo.undoActionName(), u"Delete Group"_s);
    model.restore({std::nullopt, std::vector<RangeGroup>{}}, u"Delete Group"_s);
    EXPECT_EQ(model.nextColorIndex(), 7);
}
