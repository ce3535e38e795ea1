/*
 * Paints grid cells into parsed bucket ranges and makes each drag undoable. beginStroke() parses
 * the texts and remembers the originals, visit() changes the parsed copies one cell at a time, and
 * endStroke() gives the final texts while leaving the touched set in place. registerStrokeUndo()
 * needs that set and the originals, so it has to run before the next beginStroke(). Undo and redo
 * then publish a snapshot, which the free apply() writes into a document state.
 */
#include "Corvane/ranges/StrengthGroupsBrush.h"

#include "CorvaneCore/ranges/ClassCombos.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <QByteArray>

#include <string>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QString upiText(const WeightedRange& range)
{
    return QString::fromStdString(RangeStringCodec::serialize(range, RangeStringCodec::Style::upi));
}

bool inWorking(int bucket, const std::vector<WeightedRange>& working)
{
    return bucket >= 0 && std::size_t(bucket) < working.size();
}

// Sets every combination of the cell that is not at the weight to it; whether any changed.
bool setCell(int cell, WeightedRange& range, double weight)
{
    // Comparing before writing makes the result mean a real change, so callers can report just the
    // buckets whose weights differ.
    bool changed = false;
    for (const std::uint16_t combo : classCombos(cell)) {
        if (range.weightAt(combo) != weight) {
            range.setAt(combo, weight);
            changed = true;
        }
    }
    return changed;
}

} // namespace

namespace StrengthGroupsBrush {

std::set<int> clearCell(int cell, std::vector<WeightedRange>& working, std::optional<int> except)
{
    std::set<int> changed;
    if (!isCell(cell))
        return changed;
    // An empty except is unequal to every int, so then no bucket is spared. The index is tested
    // first, so a spared bucket is never written.
    for (std::size_t bucket = 0; bucket < working.size(); ++bucket)
        if (int(bucket) != except && setCell(cell, working[bucket], 0))
            changed.insert(int(bucket));
    return changed;
}

std::set<int> apply(Mode mode, int cell, std::vector<WeightedRange>& working, int active)
{
    if (!isCell(cell))
        return {};
    switch (mode) {
    case Mode::paint: {
        // Checked before clearing, or an active index outside the list would empty the cell
        // everywhere and put it nowhere.
        if (!inWorking(active, working))
            return {};
        std::set<int> changed = clearCell(cell, working, active);
        // With the cell wholly in bucket 0 and active 2, clearing gives {0} and painting adds 2,
        // so the result is {0, 2}; painting the same cell again gives an empty set.
        if (setCell(cell, working[std::size_t(active)], 1))
            changed.insert(active);
        return changed;
    }
    case Mode::erase:
        if (inWorking(active, working) && setCell(cell, working[std::size_t(active)], 0))
            return {active};
        return {};
    case Mode::eraseToRemainder: return clearCell(cell, working, std::nullopt);
    }
    return {};
}

bool cellIsWhollyIn(int cell, const PreflopClassifier& classifier, int bucket)
{
    if (!isCell(cell))
        return false;
    const ClassCombos& combos = classCombos(cell);
    // Without this the loop below would run zero times and the result would be true for a cell
    // with no combinations.
    if (combos.size == 0)
        return false;
    for (const std::uint16_t combo : combos)
        if (classifier.bucketIndex(HandCombo::fromIndex(combo)) != bucket)
            return false;
    return true;
}

} // namespace StrengthGroupsBrush

const QString StrengthGroupsBrushController::stepName = u"Paint Groups"_s;

StrengthGroupsBrushController::StrengthGroupsBrushController(QObject* parent) : QObject(parent) {}

bool StrengthGroupsBrushController::wasVisited(int cell) const
{
    return StrengthGroupsBrush::isCell(cell) && mVisited.test(std::size_t(cell));
}

void StrengthGroupsBrushController::beginStroke(int active, StrengthGroupsBrush::Mode mode, int startCell,
                                                const QStringList& texts, const std::optional<QString>& activePreset)
{
    mIsStroking = true;
    mActive = active;
    mMode = mode;
    mStartCell = startCell;
    mLockAxis.reset();
    mVisited.reset();
    mTouched.clear();
    mWorking.clear();
    mBeforeTexts.clear();
    // The original strings are kept beside the parsed ranges, so undo restores the text as it was
    // and not a reserialized form.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray text = texts[i].toUtf8();
        mWorking.push_back(RangeStringCodec::parse(std::string_view(text.constData(), std::size_t(text.size()))));
        mBeforeTexts[int(i)] = texts[i];
    }
    mBeforePreset = activePreset;
}

bool StrengthGroupsBrushController::passesAxisLock(int cell)
{
    using StrengthGroupsBrush::Axis;
    // Steps are counted from the start cell. From cell 14 (row 1, column 1), cell 16 steps 0 and 2
    // and locks the row; cell 27 (row 2, column 1) then steps 1 and 0 and is refused.
    const int rowStep = cell / GRID_SIZE - mStartCell / GRID_SIZE;
    const int colStep = cell % GRID_SIZE - mStartCell % GRID_SIZE;
    // The first cell that lies on one of the axes decides, and the choice holds for the rest of
    // the stroke. A cell off all three, such as one with steps 1 and 2, leaves the lock open and
    // passes.
    if (!mLockAxis && cell != mStartCell) {
        if (rowStep == 0)
            mLockAxis = Axis::row;
        else if (colStep == 0)
            mLockAxis = Axis::column;
        else if (rowStep == colStep)
            mLockAxis = Axis::diagonal;
    }
    if (!mLockAxis)
        return true;
    switch (*mLockAxis) {
    case Axis::row: return rowStep == 0;
    case Axis::column: return colStep == 0;
    case Axis::diagonal: return rowStep == colStep;
    }
    return true;
}

StrengthGroupsBrushController::RangeTexts StrengthGroupsBrushController::visit(int cell, bool axisLock)
{
    // Cells come from pointer positions: one outside the grid is never indexed.
    if (!mIsStroking || !StrengthGroupsBrush::isCell(cell))
        return {};
    if (axisLock && !passesAxisLock(cell))
        return {};
    if (mVisited.test(std::size_t(cell)))
        return {};
    // Marked only after the lock lets the cell through, so a refused cell can still be painted
    // later in the stroke. A marked cell is not applied again, however often the pointer returns.
    mVisited.set(std::size_t(cell));
    RangeTexts texts;
    for (const int bucket : StrengthGroupsBrush::apply(mMode, cell, mWorking, mActive)) {
        mTouched.insert(bucket);
        texts[bucket] = upiText(mWorking[std::size_t(bucket)]);
    }
    return texts;
}

StrengthGroupsBrushController::RangeTexts StrengthGroupsBrushController::endStroke()
{
    if (!mIsStroking)
        return {};
    mIsStroking = false;
    RangeTexts texts;
    for (const int bucket : mTouched)
        texts[bucket] = upiText(mWorking[std::size_t(bucket)]);
    return texts;
}

StrengthGroupsBrushController::RangeTexts StrengthGroupsBrushController::touchedBeforeTexts() const
{
    RangeTexts before;
    for (const int bucket : mTouched)
        if (const auto it = mBeforeTexts.find(bucket); it != mBeforeTexts.end())
            before.insert(*it);
    return before;
}

void StrengthGroupsBrushController::registerStrokeUndo(const RangeTexts& texts,
                                                       const std::optional<QString>& activePreset)
{
    const RangeTexts before = touchedBeforeTexts();
    if (before == texts && mBeforePreset == activePreset)
        return;
    registerRestore(before, mBeforePreset, texts, activePreset);
}

void StrengthGroupsBrushController::registerRestore(const RangeTexts& before,
                                                    const std::optional<QString>& beforePreset, const RangeTexts& after,
                                                    const std::optional<QString>& afterPreset)
{
    if (!mUndo.isRegistrationEnabled())
        return;
    // While undoing or redoing, the step joins the one being replayed.
    const bool ownGroup = !mUndo.isUndoing() && !mUndo.isRedoing();
    if (ownGroup)
        mUndo.beginGroup();
    // The step captures both sides by value, because the next beginStroke() overwrites the fields
    // they came from.
    mUndo.registerUndo(this, [this, before, beforePreset, after, afterPreset] {
        performRestore(before, beforePreset, after, afterPreset);
    });
    mUndo.setActionName(stepName);
    if (ownGroup)
        mUndo.endGroup();
}

void StrengthGroupsBrushController::performRestore(const RangeTexts& texts, const std::optional<QString>& preset,
                                                   const RangeTexts& opposite,
                                                   const std::optional<QString>& oppositePreset)
{
    // Registered with the sides swapped while the replay runs, so an undo leaves a matching redo
    // and the reverse.
    registerRestore(opposite, oppositePreset, texts, preset);
    mRestore = Snapshot{texts, preset};
    emit restoreChanged();
    emit restoreTokenChanged(++mRestoreToken);
}

void apply(StrengthGroupsState& state, const StrengthGroupsBrushController::Snapshot& snapshot)
{
    state.applyRangeTexts(snapshot.texts);
    // Set last, so the snapshot's preset stands whatever applying the texts does to it.
    state.activePreset = snapshot.activePreset;
}

} // namespace corvane
