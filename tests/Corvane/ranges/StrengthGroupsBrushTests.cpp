/*
 * Checks a brush that moves hands between weighted ranges on a 13 by 13 grid. Free functions
 * change one cell across the buckets. A controller gathers visits between beginStroke and
 * endStroke, and registerStrokeUndo then compares the resulting texts and preset with those given
 * at the start. Undo and redo do not write to a document: they publish a snapshot through
 * restore() and raise a token, and apply puts such a snapshot into a StrengthGroupsState.
 */
#include "Corvane/ranges/StrengthGroupsBrush.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

using StrengthGroupsBrush::Axis;
using StrengthGroupsBrush::Mode;
using StrengthGroupsBrush::Target;
using BrushTexts = StrengthGroupsBrushController::RangeTexts;
using Snapshot = StrengthGroupsBrushController::Snapshot;

// A cell is 13 * row + column with aces first, so pairs lie 14 apart on the diagonal: kings are 1
// * 13 + 1 = 14, queens 2 * 13 + 2 = 28. Suited hands lie to its right, which puts AKs at row 0,
// column 1.
constexpr int aces = 0;
constexpr int aks = 1;
constexpr int kings = 14;
constexpr int queens = 28;

std::vector<WeightedRange> rangesOf(std::initializer_list<const char*> texts)
{
    std::vector<WeightedRange> ranges;
    for (const char* text : texts)
        ranges.push_back(RangeStringCodec::parse(text));
    return ranges;
}

std::string upi(const WeightedRange& range)
{
    return RangeStringCodec::serialize(range, RangeStringCodec::Style::upi);
}

TEST(StrengthGroupsBrush, TargetsCompareByKindAndGroupIndex)
{
    EXPECT_EQ(Target::group(2), Target::group(2));
    EXPECT_NE(Target::group(2), Target::group(3));
    EXPECT_NE(Target::group(0), Target::remainder());
    EXPECT_EQ(Target::remainder(), (Target{Target::Kind::remainder, 5}));
}

// Painting KK into bucket 2 takes it out of buckets 0 and 1, so all three indices come back.
// Painting AKs there reports bucket 1 alone, because bucket 2 already holds it in full. For paint
// and erase, an active index out of range gives an empty set and leaves the ranges as they were.
TEST(StrengthGroupsBrush, ModesMoveOnlyTheCellAndReportTheBucketsThatChanged)
{
    struct Case {
        const char* name;
        Mode mode;
        int cell;
        int active;
        std::set<int> changed;
        std::vector<std::string> after;
    };
    // Buckets: aces and kings; kings and AKs; AKs alone.
    const Case cases[] = {
        {"paint moves out of the others", Mode::paint, kings, 2, {0, 1, 2}, {"AA", "AKs", "KK,AKs"}},
        {"paint into the third", Mode::paint, aks, 2, {1}, {"AA,KK", "KK", "AKs"}},
        {"paint over a cell already only there", Mode::paint, aces, 0, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"paint with an active index outside", Mode::paint, queens, 3, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"erase from the active", Mode::erase, kings, 1, {1}, {"AA,KK", "AKs", "AKs"}},
        {"erase a cell the active lacks", Mode::erase, aces, 1, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"erase with an active index outside", Mode::erase, kings, -1, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"to the remainder from every bucket", Mode::eraseToRemainder, aks, 0, {1, 2}, {"AA,KK", "KK", ""}},
        {"to the remainder when no bucket holds it", Mode::eraseToRemainder, queens, 0, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"a cell outside the grid", Mode::eraseToRemainder, 169, 0, {}, {"AA,KK", "KK,AKs", "AKs"}},
        {"a negative cell", Mode::paint, -1, 0, {}, {"AA,KK", "KK,AKs", "AKs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WeightedRange> working = rangesOf({"AA,KK", "KK,AKs", "AKs"});
        EXPECT_EQ(StrengthGroupsBrush::apply(c.mode, c.cell, working, c.active), c.changed);
        std::vector<std::string> after;
        for (const WeightedRange& range : working)
            after.push_back(upi(range));
        EXPECT_EQ(after, c.after);
    }
}

// Raising AA from half weight to full counts as a change. Bucket 1 loses AsAh too, so painting
// clears a cell from the other buckets even where they hold just part of it.
TEST(StrengthGroupsBrush, PaintRaisesPartialWeightsToFull)
{
    std::vector<WeightedRange> working = rangesOf({"AA:0.5", "AsAh"});
    EXPECT_EQ(StrengthGroupsBrush::apply(Mode::paint, aces, working, 0), (std::set<int>{0, 1}));
    EXPECT_EQ(upi(working[0]), "AA");
    EXPECT_TRUE(working[1].isEmpty());
}

// With two buckets, index 2 stands for the remainder, so queens, listed in neither, are wholly in
// 2. AKs fails for bucket 0 because AsKs is one of its four combinations. Cell 169 is false even
// for the remainder, so a cell off the grid does not pass for a leftover hand.
TEST(StrengthGroupsBrush, ACellIsWhollyInABucketOnlyWhenEveryCombinationIs)
{
    StrengthGroupsState state;
    state.buckets = {{u"Top"_s, u"AA,AsKs"_s}, {u"Next"_s, u"KK"_s}};
    const PreflopClassifier classifier = state.classifier();
    EXPECT_TRUE(StrengthGroupsBrush::cellIsWhollyIn(aces, classifier, 0));
    EXPECT_FALSE(StrengthGroupsBrush::cellIsWhollyIn(aces, classifier, 1));
    EXPECT_FALSE(StrengthGroupsBrush::cellIsWhollyIn(aks, classifier, 0));
    EXPECT_TRUE(StrengthGroupsBrush::cellIsWhollyIn(kings, classifier, 1));
    EXPECT_TRUE(StrengthGroupsBrush::cellIsWhollyIn(queens, classifier, 2));
    EXPECT_FALSE(StrengthGroupsBrush::cellIsWhollyIn(169, classifier, 2));
}

class StrengthGroupsBrushControllerTest : public ::testing::Test {
protected:
    // Three empty buckets, painting into the first with Shift held throughout unless told.
    void begin(int startCell, Mode mode = Mode::paint)
    {
        // beginStroke notes the start cell without painting it, so each test must also visit that
        // cell. The last argument is the preset that undo would bring back, here none.
        brush.beginStroke(0, mode, startCell, {QString(), QString(), QString()}, std::nullopt);
    }
    bool paints(int cell, bool shift = true) { return !brush.visit(cell, shift).empty(); }

    StrengthGroupsBrushController brush;
};

// The start cell cannot settle an axis, so the lock is still open after it. Kings fix the
// diagonal; 15 (row 1, column 2) is then refused and not marked as visited, while queens (row 2,
// column 2) fit.
TEST_F(StrengthGroupsBrushControllerTest, ShiftLocksTheDiagonalFromTheStartCell)
{
    begin(aces);
    EXPECT_TRUE(paints(aces));
    EXPECT_EQ(brush.lockAxis(), std::nullopt);
    EXPECT_TRUE(paints(kings));
    EXPECT_EQ(brush.lockAxis(), Axis::diagonal);
    EXPECT_FALSE(paints(15));
    EXPECT_FALSE(brush.wasVisited(15));
    EXPECT_TRUE(paints(queens));
    EXPECT_EQ(brush.endStroke(), (BrushTexts{{0, u"AA,KK,QQ"_s}}));
}

TEST_F(StrengthGroupsBrushControllerTest, ACellOffEveryAxisLeavesTheLockOpenUntilOneIsFound)
{
    begin(aces);
    EXPECT_TRUE(paints(aces));
    EXPECT_TRUE(paints(2 * 13 + 1)); // KQo: off the row, the column and the diagonal
    EXPECT_EQ(brush.lockAxis(), std::nullopt);
    EXPECT_TRUE(paints(5)); // A9s: the start cell's row
    EXPECT_EQ(brush.lockAxis(), Axis::row);
    EXPECT_FALSE(paints(13));
    EXPECT_TRUE(paints(7));
}

// The lock outlives a released Shift: 15 is painted freely, but 16 (row 1, column 3) is refused
// once Shift is back, and 26 (row 2, column 0) still fits the locked column.
TEST_F(StrengthGroupsBrushControllerTest, ReleasingShiftPaintsFreelyAndPressingItAgainKeepsTheLock)
{
    begin(aces);
    EXPECT_TRUE(paints(aces));
    EXPECT_TRUE(paints(13)); // AKo: the start cell's column
    EXPECT_EQ(brush.lockAxis(), Axis::column);
    EXPECT_TRUE(paints(15, false));
    EXPECT_FALSE(paints(16));
    EXPECT_TRUE(paints(26));
    EXPECT_EQ(brush.lockAxis(), Axis::column);
}

TEST_F(StrengthGroupsBrushControllerTest, VisitsOutsideAStrokeOrTheGridOrTwiceChangeNothing)
{
    EXPECT_TRUE(brush.visit(aces, false).empty());
    begin(aces);
    EXPECT_TRUE(brush.visit(169, false).empty());
    EXPECT_TRUE(brush.visit(-1, true).empty());
    EXPECT_TRUE(paints(aces, false));
    EXPECT_TRUE(brush.wasVisited(aces));
    EXPECT_FALSE(paints(aces, false));
    EXPECT_EQ(brush.endStroke(), (BrushTexts{{0, u"AA"_s}}));
    EXPECT_FALSE(brush.isStroking());
    EXPECT_TRUE(brush.endStroke().empty());
    EXPECT_TRUE(brush.visit(kings, false).empty());
}

TEST_F(StrengthGroupsBrushControllerTest, AVisitReportsEveryBucketTheCellChanged)
{
    // The before texts keep the spelling passed in here, so undo can bring back QQ+ as typed,
    // although the changed text is written out as AA,QQ.
    brush.beginStroke(2, Mode::paint, kings, {u"QQ+"_s, u"KK,AKs"_s, u"22"_s}, std::nullopt);
    EXPECT_EQ(brush.visit(kings, false), (BrushTexts{{0, u"AA,QQ"_s}, {1, u"AKs"_s}, {2, u"KK,22"_s}}));
    EXPECT_EQ(brush.touched(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(brush.touchedBeforeTexts(), (BrushTexts{{0, u"QQ+"_s}, {1, u"KK,AKs"_s}, {2, u"22"_s}}));
}

TEST_F(StrengthGroupsBrushControllerTest, AStrokeIsOneStepWhoseUndoAndRedoPublishSnapshots)
{
    const QStringList texts{u"JJ+, AKs, AKo"_s, u"99+"_s};
    const std::optional<QString> preset = u"Corvane 5-tier (default)"_s;
    // Bucket 1 already has aces through 99+, so the first visit changes bucket 0 alone; the second
    // moves AKs from bucket 0 to bucket 1.
    brush.beginStroke(1, Mode::paint, aces, texts, preset);
    brush.visit(aces, false);
    brush.visit(aks, false);
    const BrushTexts painted = brush.endStroke();
    EXPECT_EQ(painted, (BrushTexts{{0, u"KK,QQ,JJ,AKo"_s}, {1, u"AA,KK,QQ,JJ,TT,99,AKs"_s}}));
    brush.registerStrokeUndo(painted, std::nullopt);

    UndoManager& undo = brush.undoManager();
    EXPECT_EQ(undo.stack()->count(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Paint Groups"_s);

    std::vector<int> tokens;
    QObject::connect(&brush, &StrengthGroupsBrushController::restoreTokenChanged,
                     [&tokens](int token) { tokens.push_back(token); });
    // Undo publishes the starting texts with the old preset, redo the painted texts with the new
    // one. The token rises each time, telling a listener to read restore(). The stack count stays
    // at 1, so replaying a step does not register another.
    undo.undo();
    EXPECT_EQ(brush.restore(), (Snapshot{{{0, texts[0]}, {1, texts[1]}}, preset}));
    EXPECT_EQ(brush.restoreToken(), 1);
    EXPECT_EQ(undo.redoActionName(), u"Paint Groups"_s);
    undo.redo();
    EXPECT_EQ(brush.restore(), (Snapshot{painted, std::nullopt}));
    EXPECT_EQ(tokens, (std::vector<int>{1, 2}));
    EXPECT_EQ(undo.undoActionName(), u"Paint Groups"_s);
    EXPECT_EQ(undo.stack()->count(), 1);
}

// What decides is the texts and preset passed to registerStrokeUndo, not that a cell was painted:
// bucket 0 began empty and is given back empty.
TEST_F(StrengthGroupsBrushControllerTest, AStrokeThatChangesNothingRegistersNothing)
{
    begin(aces);
    brush.visit(aces, false);
    brush.endStroke();
    // The painted texts put back by hand, as when nothing changed, with the same preset.
    brush.registerStrokeUndo({{0, QString()}}, std::nullopt);
    EXPECT_FALSE(brush.undoManager().canUndo());

    // A changed preset alone still makes a step.
    brush.registerStrokeUndo({{0, QString()}}, u"Mine"_s);
    EXPECT_TRUE(brush.undoManager().canUndo());
}

TEST_F(StrengthGroupsBrushControllerTest, RegistrationSwitchedOffLeavesNoStep)
{
    brush.undoManager().disableRegistration();
    brush.registerRestore({{0, u"AA"_s}}, std::nullopt, {{0, u"KK"_s}}, std::nullopt);
    EXPECT_FALSE(brush.undoManager().canUndo());
}

TEST_F(StrengthGroupsBrushControllerTest, TheHistoryKeepsFiftySteps)
{
    // Step i goes from text i to text i + 1. Of 60 steps the oldest ten, 0 to 9, are dropped, so
    // undoing all that remain ends at the before text of step 10.
    for (int i = 0; i < 60; ++i)
        brush.registerRestore({{0, QString::number(i)}}, std::nullopt, {{0, QString::number(i + 1)}}, std::nullopt);
    EXPECT_EQ(brush.undoManager().levels(), 50);
    EXPECT_EQ(brush.undoManager().stack()->count(), 50);
    while (brush.undoManager().canUndo())
        brush.undoManager().undo();
    EXPECT_EQ(brush.restore(), (Snapshot{{{0, u"10"_s}}, std::nullopt}));
}

TEST(StrengthGroupsBrushSnapshot, ApplyingWritesTextsByIndexAndThePreset)
{
    StrengthGroupsState state;
    state.buckets = {{u"A"_s, u"AA"_s}, {u"B"_s, u"KK"_s}};
    state.activePreset = u"Mine"_s;
    // Indices 5 and -1 name no bucket and are skipped without growing the list. Writing texts this
    // way also clears the active preset, whereas apply leaves the snapshot's own preset in place.
    state.applyRangeTexts({{1, u"QQ"_s}, {5, u"22"_s}, {-1, u"33"_s}});
    EXPECT_EQ(state.buckets[1].range, u"QQ"_s);
    EXPECT_EQ(state.buckets.size(), 2u);
    EXPECT_EQ(state.activePreset, std::nullopt);

    apply(state, Snapshot{{{0, u"JJ"_s}}, u"Theirs"_s});
    EXPECT_EQ(state.buckets[0].range, u"JJ"_s);
    EXPECT_EQ(state.activePreset, u"Theirs"_s);
}

} // namespace
