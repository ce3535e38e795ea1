/*
 * Drives the undo manager through a small model whose setter registers its own inverse. Undo calls
 * that setter again, which registers the inverse of the inverse, and this becomes the redo step.
 * The tests cover naming, grouping, disabled registration, the step limit, and the removal of
 * targets and steps.
 */
#include "Corvane/app/UndoManager.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane {
namespace {

// A model that registers the inverse of each change before making it, as the app's models do.
class Counter : public QObject {
public:
    explicit Counter(UndoManager& undo) : mUndo(undo) {}

    // The old value is captured before the change, and the name travels with it, so replaying the
    // step gives the opposite step the same name. The two flags are recorded on every call,
    // replays included.
    void set(int value, const QString& name = QStringLiteral("Set"))
    {
        const int before = mValue;
        mUndo.registerUndo(this, [this, before, name] { set(before, name); });
        mUndo.setActionName(name);
        seenUndoing.push_back(mUndo.isUndoing());
        seenRedoing.push_back(mUndo.isRedoing());
        mValue = value;
    }
    int value() const { return mValue; }

    std::vector<bool> seenUndoing;
    std::vector<bool> seenRedoing;

private:
    UndoManager& mUndo;
    int mValue = 0;
};

TEST(UndoManager, UndoAndRedoReplayTheInverseCapturedAtEachTurn)
{
    UndoManager undo;
    Counter counter(undo);
    counter.set(1);
    counter.set(2, QStringLiteral("Paint"));
    // The push itself changed nothing: the model made its change after registering.
    EXPECT_EQ(counter.value(), 2);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Paint"));

    undo.undo();
    EXPECT_EQ(counter.value(), 1);
    EXPECT_EQ(undo.redoActionName(), QStringLiteral("Paint"));
    undo.undo();
    EXPECT_EQ(counter.value(), 0);
    EXPECT_FALSE(undo.canUndo());

    undo.redo();
    undo.redo();
    EXPECT_EQ(counter.value(), 2);
    EXPECT_FALSE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(counter.value(), 1);

    // set() ran during undo, then during redo, then during undo again.
    EXPECT_EQ(counter.seenUndoing, (std::vector<bool>{false, false, true, true, false, false, true}));
    EXPECT_EQ(counter.seenRedoing, (std::vector<bool>{false, false, false, false, true, true, false}));
}

TEST(UndoManager, AGroupIsOneStepUndoneNewestFirst)
{
    UndoManager undo;
    Counter a(undo);
    Counter b(undo);
    undo.beginGroup();
    a.set(1);
    b.set(5);
    a.set(2);
    undo.setActionName(QStringLiteral("Random Flop"));
    undo.endGroup();
    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Random Flop"));

    // Newest first, a goes 2 to 1, b goes to 0, then a goes to 0. Oldest first would leave a at 1.
    undo.undo();
    EXPECT_EQ(a.value(), 0);
    EXPECT_EQ(b.value(), 0);
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(a.value(), 2);
    EXPECT_EQ(b.value(), 5);
}

TEST(UndoManager, NestedGroupsCloseWithTheOutermostAndEmptyOnesLeaveNoStep)
{
    UndoManager undo;
    Counter counter(undo);
    undo.beginGroup();
    undo.beginGroup();
    counter.set(1);
    undo.endGroup();
    // Closing the inner group pushes nothing, since the outer one is still open and goes on
    // collecting.
    EXPECT_EQ(undo.stack()->count(), 0);
    counter.set(2);
    undo.endGroup();
    EXPECT_EQ(undo.stack()->count(), 1);

    undo.beginGroup();
    undo.endGroup();
    undo.endGroup(); // unmatched: ignored
    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(UndoManager, UndoClosesAnOpenGroupFirst)
{
    UndoManager undo;
    Counter counter(undo);
    undo.beginGroup();
    counter.set(1);
    counter.set(2);
    // Nothing is on the stack yet, but the open group already counts as something to undo.
    EXPECT_TRUE(undo.canUndo());
    undo.undo();
    EXPECT_EQ(counter.value(), 0);
    EXPECT_EQ(undo.groupingLevel(), 0);
}

TEST(UndoManager, DisabledRegistrationLeavesNoStepUntilEveryDisableIsMatched)
{
    UndoManager undo;
    Counter counter(undo);
    undo.disableRegistration();
    undo.disableRegistration();
    counter.set(1);
    undo.enableRegistration();
    counter.set(2);
    // One enable against two disables still leaves registration off, so neither 1 nor 2 made a
    // step.
    EXPECT_FALSE(undo.canUndo());
    undo.enableRegistration();
    counter.set(3);
    undo.undo();
    // The one registered step captured 2 as its old value, so undo stops there and not at 0.
    EXPECT_EQ(counter.value(), 2);
}

TEST(UndoManager, TheOldestStepsGoBeyondTheLimit)
{
    UndoManager undo(2);
    Counter counter(undo);
    for (int v = 1; v <= 4; ++v)
        counter.set(v);
    EXPECT_EQ(undo.levels(), 2);
    // Four steps were made and the two newest kept, 3 to 4 and 2 to 3, so undoing ends at 2.
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value(), 2);
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, AStepOfAGoneTargetDoesNothing)
{
    UndoManager undo;
    auto counter = std::make_unique<Counter>(undo);
    counter->set(1);
    // The handler captured a raw pointer to the counter, so it must not run from here on. The step
    // itself still moves from undo to redo.
    counter.reset();
    undo.undo();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_TRUE(undo.canRedo());
    undo.redo();
}

TEST(UndoManager, RemovingATargetsHandlersKeepsTheOthers)
{
    UndoManager undo;
    Counter a(undo);
    Counter b(undo);
    undo.beginGroup();
    a.set(1);
    b.set(1);
    undo.endGroup();
    // The group stays as a step but loses the handler of a, so undoing it changes b alone.
    undo.removeAll(&a);
    undo.undo();
    EXPECT_EQ(a.value(), 1);
    EXPECT_EQ(b.value(), 0);
}

TEST(UndoManager, ClearingDropsEveryStepAndEveryOpenGroup)
{
    UndoManager undo;
    Counter counter(undo);
    int changes = 0;
    QObject::connect(&undo, &UndoManager::changed, [&] { ++changes; });
    counter.set(1);
    undo.beginGroup();
    counter.set(2);
    undo.removeAll();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_FALSE(undo.canRedo());
    EXPECT_EQ(undo.groupingLevel(), 0);
    EXPECT_GE(changes, 2);
}

} // namespace
} // namespace corvane
