/*
 * Edits, composes and undoes a weighted hand range shown as a grid of cells, with groups that
 * override the cells they hold. Paint edits go through paintAllowed(), which snapshots, drops
 * cells of locked groups, registers a step, writes the weights and recomposes; group edits that
 * leave a step go through changeGroups(). Whole-range edits skip the lock check and replace the
 * painted range in one assignment. Queries mostly read the composed range, so they are current
 * only after recompose(). Undo and redo both run restore(), which swaps stored state with current
 * state and ends any open gesture or coalescing run.
 */
#include "Corvane/ranges/MatrixModel.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/ListMove.h"
#include "Corvane/ranges/SuitHelpers.h"
#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Summarises a cell in one pass over its combinations. Six weights of 1, 1, 0.5, 0, 0 and 0 give a
// weightedCount of 3, a mean of 2.5 / 6 = 0.4167 and uniform false, since 0.5 differs from the
// first weight.
MatrixModel::CellWeights weightsOf(const WeightedRange& range, int row, int col)
{
    const ClassCombos& combos = ClassMeta::cellCombos(row, col);
    MatrixModel::CellWeights cell;
    cell.comboCount = combos.size;
    // Must come before index[0] is read and before the division by size. The defaults stay: mean 0
    // and uniform true.
    if (combos.size == 0)
        return cell;
    const double first = range.weightAt(combos.index[0]);
    double sum = 0;
    for (const int index : combos) {
        const double weight = range.weightAt(index);
        cell.weightedCount += weight > 0;
        cell.uniform = cell.uniform && std::abs(weight - first) < 1e-9;
        sum += weight;
    }
    cell.mean = sum / combos.size;
    return cell;
}

// The cell's live combinations (weighted, unblocked) that pass, as one pattern.
CardPatternScan livePassing(const WeightedRange& composed, int row, int col, const ComboSet& passing, CardMask blocked)
{
    CardPatternScan scan;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const double weight = composed.weightAt(index);
        if (weight > 0 && !(combo.mask() & blocked) && passing.contains(combo))
            scan.add(combo, weight);
    }
    return scan;
}

// A function-local static gives the whole process one clipboard, built on first use and empty
// until something is copied.
std::optional<FrequencyClipboard>& clipboard()
{
    static std::optional<FrequencyClipboard> shared;
    return shared;
}

} // namespace

void setWeight(WeightedRange& range, std::span<const ClassMeta::Cell> cells, double weight)
{
    for (const ClassMeta::Cell& cell : cells)
        for (const int index : ClassMeta::cellCombos(cell.row, cell.col))
            range.setAt(index, weight);
}

MatrixModel::MatrixModel(QObject* parent) : QObject(parent) {}

UndoManager* MatrixModel::sessionUndoManager() const
{
    return mSessionUndoManager;
}

// Steps go to whichever manager is set when registerUndo() runs. The QPointer reads null once the
// manager is destroyed, which registerUndo() and restore() check.
void MatrixModel::setSessionUndoManager(UndoManager* undoManager)
{
    mSessionUndoManager = undoManager;
}

// Leaves composed as it was, so cell queries that read composed show the old range until
// recompose() runs.
void MatrixModel::setWeighted(const WeightedRange& weighted)
{
    mWeighted = weighted;
    emit weightedChanged();
}

void MatrixModel::setGroups(std::vector<RangeGroup> groups)
{
    mGroups = std::move(groups);
    emit groupsChanged();
}

// The order matters to listeners: composed is replaced first, then announced, and the mirror is
// filled last. A slot called directly by composedChanged() therefore still finds the previous
// means in the mirror.
void MatrixModel::recompose()
{
    mComposed = RangeGroup::applySuitRules(mWeighted, mGroups);
    emit composedChanged();
    pushFrequenciesToMirror();
}

void MatrixModel::pushFrequenciesToMirror()
{
    const std::shared_ptr<HandRange> mirror = mMirror.lock();
    // Locking yields a shared owner that keeps the mirror alive for the whole push; without a
    // mirror the means are not computed at all.
    if (!mirror)
        return;
    std::vector<std::vector<double>> means(GRID_SIZE, std::vector<double>(GRID_SIZE));
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c)
            means[r][c] = cellWeights(r, c).mean;
    mirror->applyWeights(means);
}

MatrixModel::CellWeights MatrixModel::cellWeights(int row, int col) const
{
    return weightsOf(mComposed, row, col);
}

MatrixModel::CellWeights MatrixModel::cellState(int row, int col) const
{
    return weightsOf(mWeighted, row, col);
}

bool MatrixModel::isFull(int row, int col) const
{
    const CellWeights state = cellState(row, col);
    // The mean is what rules out a position off the grid: its counts match as 0 == 0, but its mean
    // is 0. One combination of six at 0.5 gives 5.5 / 6 = 0.9167, which is not full either.
    return state.weightedCount == state.comboCount && state.mean >= 0.999999999;
}

bool MatrixModel::allFull(std::span<const Cell> cells) const
{
    // An empty list counts as full, as std::all_of is true for no elements, while a single cell
    // off the grid makes the answer false.
    return std::all_of(cells.begin(), cells.end(), [this](const Cell& c) { return isFull(c.row, c.col); });
}

// A sum, not a mean: a cell with six combinations at 0.5, three of them holding a blocked card,
// gives 1.5.
double MatrixModel::frequency(int row, int col, CardMask blocked) const
{
    double sum = 0;
    for (const int index : ClassMeta::cellCombos(row, col))
        if (!(HandCombo::fromIndex(index).mask() & blocked))
            sum += mComposed.weightAt(index);
    return sum;
}

MatrixModel::LiveWeight MatrixModel::liveWeight(int row, int col, const ComboSet& passing, CardMask blocked) const
{
    LiveWeight weight;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const double w = mComposed.weightAt(index);
        // Written as a negated comparison so that a weight that is not a number is skipped as
        // well.
        if (!(w > 0) || (combo.mask() & blocked))
            continue;
        weight.live += w;
        if (passing.contains(combo))
            weight.passing += w;
    }
    return weight;
}

std::optional<QString> MatrixModel::liveCombos(int row, int col, const ComboSet& passing, CardMask blocked) const
{
    const CardPatternScan scan = livePassing(mComposed, row, col, passing, blocked);
    if (scan.isEmpty())
        return std::nullopt;
    return patternLine(scan.result());
}

QString MatrixModel::cellHelp(int row, int col, const ComboSet& passing, CardMask blocked) const
{
    // Both numbers are weight sums rather than counts of combinations, so two passing combinations
    // at 0.5 contribute 1 to the left side.
    const LiveWeight weight = liveWeight(row, col, passing, blocked);
    const QString fraction =
        NumberFormat::number(weight.passing).toQString() + u'/' + NumberFormat::number(weight.live).toQString();
    const CardPatternScan scan = livePassing(mComposed, row, col, passing, blocked);
    // With nothing live and passing there is no pattern to ask for, and the fraction alone is
    // shown, with 0 on its left side.
    if (scan.isEmpty())
        return fraction;
    if (const auto label = patternLabel(scan.result().pattern))
        return *label + u" \u00B7 "_s + fraction;
    return fraction;
}

// The checks run from the widest reason to the narrowest, and each relies on the ones before it.
// With six live combinations at weight 1, a passing weight of 6 is allPass, 2 is partial, and 0
// goes on to the choice between ghost and deleted.
MatrixModel::FilterStatus MatrixModel::cellStatus(int row, int col, const ComboSet& passing, const ComboSet& deleted,
                                                  CardMask blocked) const
{
    // Tested before the live weight, which is 0 both for an unpainted cell and for one whose
    // combinations are all blocked; after this check only the second case is left.
    if (cellWeights(row, col).weightedCount == 0)
        return FilterStatus::notInRange;
    const LiveWeight weight = liveWeight(row, col, passing, blocked);
    if (!(weight.live > 1e-12))
        return FilterStatus::blocked;
    // Both sides are sums of floating-point weights, so the comparison allows 1e-9.
    if (weight.passing >= weight.live - 1e-9)
        return FilterStatus::allPass;
    if (weight.passing > 1e-9)
        return FilterStatus::partial;
    // Nothing passes from here on. One live combination outside the deleted set is enough for
    // ghost; the cell is deleted only when every live combination was deleted.
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const bool live = mComposed.weightAt(index) > 0 && !(combo.mask() & blocked);
        if (live && !deleted.contains(combo))
            return FilterStatus::ghost;
    }
    return FilterStatus::deleted;
}

double MatrixModel::totalWeight() const
{
    double total = 0;
    for (const double weight : mComposed.weights())
        total += weight;
    return total;
}

// Reads the painted weights, so a group's frequency does not show in the result even where the
// group owns the cell.
double MatrixModel::averageWeight(std::span<const Cell> cells) const
{
    double sum = 0;
    int count = 0;
    for (const ClassMeta::Cell& cell : cells)
        for (const int index : ClassMeta::cellCombos(cell.row, cell.col)) {
            sum += mWeighted.weightAt(index);
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

MatrixModel::ComposedCombos MatrixModel::composedCombos() const
{
    ComposedCombos result;
    result.hasGroups = !mGroups.empty();
    result.combos.reserve(std::size_t(mComposed.size()));
    mComposed.forEach([&](const HandCombo& combo, double weight) { result.combos.emplace_back(combo, weight); });
    return result;
}

// The groups are left empty, so undoing a range edit does not touch groups, open card or active
// group.
MatrixModel::UndoSnapshot MatrixModel::rangeSnapshot() const
{
    return {mWeighted, std::nullopt};
}

MatrixModel::UndoSnapshot MatrixModel::groupsSnapshot() const
{
    return {std::nullopt, mGroups};
}

MatrixModel::UndoSnapshot MatrixModel::paintSnapshot() const
{
    return {mWeighted, mGroups};
}

// Decides whether an edit starts a step. In an open gesture only the first call registers; outside
// one, a call is dropped when its key equals the last registered key. A call without a key always
// registers and also ends a run: the keys k, k, none, k make three steps. The snapshot must hold
// the state from before the change, because a joined edit's own snapshot is thrown away.
void MatrixModel::registerUndo(UndoSnapshot snapshot, const QString& actionName,
                               const std::optional<QString>& coalesceKey)
{
    UndoManager* undo = mSessionUndoManager;
    // Returns before any gesture or run state is noted, so edits made while registration is off do
    // not use up the gesture's one step.
    if (!undo || !undo->isRegistrationEnabled())
        return;
    if (mOpenGestureName) {
        // The gesture's step exists and holds the state from before its first change.
        if (mGestureRecorded)
            return;
        mGestureRecorded = true;
    } else if (coalesceKey && coalesceKey == mLastCoalesceKey) {
        return;
    }
    mLastCoalesceKey = coalesceKey;
    // A gesture's name wins over the name of the edit made inside it.
    const QString name = mOpenGestureName.value_or(actionName);
    undo->beginGroup();
    undo->registerUndo(this, [this, snapshot = std::move(snapshot), name] { restore(snapshot, name); });
    undo->setActionName(name);
    undo->endGroup();
}

// Serves undo and redo alike: each run registers a restore of the state it is about to overwrite,
// and that restore does the same in turn.
void MatrixModel::restore(const UndoSnapshot& snapshot, const QString& actionName)
{
    if (UndoManager* undo = mSessionUndoManager) {
        // Registered while the manager undoes (or redoes), so it becomes the other direction.
        UndoSnapshot opposite;
        // Must be taken before anything is assigned below. Only the parts the snapshot holds are
        // saved, so the opposite step covers exactly the same parts.
        if (snapshot.weighted)
            opposite.weighted = mWeighted;
        if (snapshot.groups)
            opposite.groups = mGroups;
        undo->registerUndo(this, [this, opposite = std::move(opposite), actionName] { restore(opposite, actionName); });
        undo->setActionName(actionName);
    }
    // Ends any run or gesture, so the next edit registers a step of its own instead of joining one
    // from before the undo.
    mLastCoalesceKey.reset();
    mOpenGestureName.reset();
    mGestureRecorded = false;

    if (snapshot.weighted)
        assignWeighted(*snapshot.weighted);
    if (snapshot.groups) {
        setGroups(*snapshot.groups);
        // Never lowered, so an index a later group received is not handed out twice.
        for (const RangeGroup& group : mGroups)
            mNextColorIndex = std::max(mNextColorIndex, group.colorIndex + 1);
        // Yields end() for an empty id as well as for an unknown one. Clearing an id that is
        // already empty is a no-op in the setters, so both cases can share one test.
        const auto find = [this](const std::optional<Uuid>& id) {
            return id ? std::find_if(mGroups.begin(), mGroups.end(), [&](const RangeGroup& g) { return g.id == *id; })
                      : mGroups.end();
        };
        // The restored list may lack the active group or hold it locked, and a locked group cannot
        // be active.
        if (const auto active = find(mActiveGroupID); active == mGroups.end() || active->isLocked)
            setActiveGroupID(std::nullopt);
        if (find(mOpenGroupID) == mGroups.end())
            setOpenGroupID(std::nullopt);
    }
    // Runs once, after range and groups are both in place, since composed is built from the two
    // together.
    recompose();
}

void MatrixModel::openGesture(const QString& name)
{
    mOpenGestureName = name;
    mGestureRecorded = false;
    mLastCoalesceKey.reset();
}

// The key is reset as well, so a later edit with the key last used in the gesture begins a new
// step.
void MatrixModel::closeGesture()
{
    mOpenGestureName.reset();
    mGestureRecorded = false;
    mLastCoalesceKey.reset();
}

MatrixModel::CellList MatrixModel::prepareToPaint(std::span<const Cell> cells)
{
    if (mGroups.empty())
        return CellList(cells.begin(), cells.end());
    CellList allowed;
    allowed.reserve(cells.size());
    std::vector<int> detach;
    const RangeGroup* refusedBy = nullptr;
    for (const Cell& cell : cells) {
        // Checked before the index is computed, because a position off the grid would alias a real
        // cell: row 0, column 13 gives 0 * 13 + 13 = 13, which is row 1, column 0. Such positions
        // have no combinations to paint, so they are passed on unchanged.
        if (!ClassMeta::isCell(cell.row, cell.col)) {
            allowed.push_back(cell);
            continue;
        }
        const int index = cell.row * GRID_SIZE + cell.col;
        bool grouped = false;
        const RangeGroup* locked = nullptr;
        // The search goes on after an unlocked group is found, since a locked group further down
        // the list may hold the same cell, and a locked one always wins.
        for (const RangeGroup& group : mGroups)
            if (group.cells.contains(index)) {
                grouped = true;
                if (group.isLocked) {
                    locked = &group;
                    break;
                }
            }
        if (locked) {
            if (!refusedBy)
                refusedBy = locked;
            continue;
        }
        allowed.push_back(cell);
        if (grouped)
            detach.push_back(index);
    }
    // Only unlocked groups can hold the noted cells, so every group may be searched.
    if (!detach.empty()) {
        // Without this the groups would go on setting these cells in composed, and the painted
        // weights would not show there.
        for (RangeGroup& group : mGroups)
            for (const int index : detach)
                group.cells.erase(index);
        emit groupsChanged();
    }
    if (refusedBy)
        refuse(*refusedBy);
    return allowed;
}

// The shared path of the cell paint edits. setWeights writes to mWeighted directly and gets only
// the allowed cells; the signal and the recompose follow here, so callers must not add their own.
// When every cell is refused the edit ends with no step and no change of weights.
template<typename SetWeights>
void MatrixModel::paintAllowed(std::span<const Cell> cells, const QString& actionName, SetWeights setWeights,
                               const std::optional<QString>& coalesceKey)
{
    // Before the lock check, which may take cells out of groups: undo puts them back.
    UndoSnapshot snapshot = paintSnapshot();
    const CellList allowed = prepareToPaint(cells);
    if (allowed.empty())
        return;
    // The cells may already have left their groups at this point, so the step must store the
    // earlier snapshot and not the current state.
    registerUndo(std::move(snapshot), actionName, coalesceKey);
    setWeights(allowed);
    emit weightedChanged();
    recompose();
}

void MatrixModel::toggle(int row, int col)
{
    const Cell cell{row, col};
    // Judged by the painted weight, not the composed one: a cell painted at 0.3 is emptied, even
    // if a group shows it at another frequency.
    const double weight = cellState(row, col).weightedCount > 0 ? 0.0 : 1.0;
    paintAllowed({&cell, 1}, u"Paint"_s, [&](const CellList& allowed) { setWeight(mWeighted, allowed, weight); });
}

// Clicking the third class of the order fills the first three in one step. Cells of locked groups
// among them are skipped, and a class missing from the order is toggled like a plain click.
void MatrixModel::fillDownTo(int row, int col, std::span<const HandClassRef> order)
{
    const auto clicked = std::find(order.begin(), order.end(), HandClassRef{row, col});
    if (clicked == order.end()) {
        toggle(row, col);
        return;
    }
    CellList cells;
    for (auto it = order.begin(); it != std::next(clicked); ++it)
        cells.push_back({it->row, it->col});
    paintAllowed(cells, u"Paint"_s, [&](const CellList& allowed) { setWeight(mWeighted, allowed, 1.0); });
}

void MatrixModel::removeCell(int row, int col)
{
    const Cell cell{row, col};
    paintAllowed({&cell, 1}, u"Paint"_s, [&](const CellList& allowed) { setWeight(mWeighted, allowed, 0.0); });
}

void MatrixModel::paintCells(std::span<const Cell> cells)
{
    // Decided over all the given cells, locked ones included, before any is refused: one locked
    // cell that is not full makes the others fill rather than empty.
    const double weight = allFull(cells) ? 0.0 : 1.0;
    paintAllowed(cells, u"Paint"_s, [&](const CellList& allowed) { setWeight(mWeighted, allowed, weight); });
}

void MatrixModel::paintSelection(std::span<const Cell> cells, bool add)
{
    paintAllowed(cells, u"Paint"_s, [&](const CellList& allowed) { setWeight(mWeighted, allowed, add ? 1.0 : 0.0); });
}

void MatrixModel::applyFrequency(std::span<const Cell> cells, double percent, const QString& actionName,
                                 const std::optional<QString>& coalesceKey)
{
    // The not-a-number test comes first because std::clamp would hand such a value through. 12.5
    // becomes 0.125 and 250 becomes 1.
    const double weight = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0) / 100.0;
    paintAllowed(
        cells, actionName, [&](const CellList& allowed) { setWeight(mWeighted, allowed, weight); }, coalesceKey);
}

const std::optional<FrequencyClipboard>& MatrixModel::frequencyClipboard()
{
    return clipboard();
}

void MatrixModel::setFrequencyClipboard(std::optional<FrequencyClipboard> copied)
{
    clipboard() = std::move(copied);
}

// Copies the painted weights in the cell's combination order, without the influence of a group.
void MatrixModel::copyFrequency(int row, int col)
{
    std::vector<double> weights;
    for (const int index : ClassMeta::cellCombos(row, col))
        weights.push_back(mWeighted.weightAt(index));
    setFrequencyClipboard(FrequencyClipboard(weights));
}

void MatrixModel::pasteFrequency(std::span<const Cell> cells)
{
    const std::optional<FrequencyClipboard>& copied = clipboard();
    if (!copied)
        return;
    paintAllowed(cells, u"Paste Frequency"_s, [&](const CellList& allowed) {
        for (const Cell& cell : allowed) {
            const ClassCombos& combos = ClassMeta::cellCombos(cell.row, cell.col);
            // Cells differ in size (6, 4 or 12 combinations), so the clipboard is asked for
            // weights to fit each target. The list it returns must not be longer than combos.size,
            // as it drives the index below.
            const std::vector<double> weights = copied->weights(combos.size);
            for (std::size_t i = 0; i < weights.size(); ++i)
                mWeighted.setAt(combos.index[i], weights[i]);
        }
    });
}

// The range is built aside and assigned once, so listeners get one weightedChanged() instead of
// one per combination.
void MatrixModel::fillAll(double weight)
{
    WeightedRange range;
    for (int index = 0; index < COMBO_NB; ++index)
        range.setAt(index, weight);
    assignWeighted(range);
    recompose();
}

// Groups are neither asked nor changed, locked or not: grouped cells keep their group's weight in
// composed although the painted range is now empty.
void MatrixModel::clearRange()
{
    registerUndo(rangeSnapshot(), u"Clear Range"_s);
    assignWeighted(WeightedRange());
    recompose();
}

// Weights are not mirrored: a class painted at 0.2 becomes 0, not 0.8. The result starts as a new
// range, so only the classes without any painted weight need writing.
void MatrixModel::invertRange()
{
    registerUndo(rangeSnapshot(), u"Invert Range"_s);
    WeightedRange inverted;
    for (int cell = 0; cell < CLASS_NB; ++cell) {
        const ClassCombos& combos = ClassMeta::cellCombos(cell);
        const bool any = std::any_of(combos.begin(), combos.end(), [this](int i) { return mWeighted.weightAt(i) > 0; });
        if (!any)
            for (const int index : combos)
                inverted.setAt(index, 1.0);
    }
    assignWeighted(inverted);
    recompose();
}

void MatrixModel::applyRange(const WeightedRange& range)
{
    replaceRange(range, u"Apply Range"_s);
}

void MatrixModel::importRange(const WeightedRange& range)
{
    replaceRange(range, u"Import Range"_s);
}

void MatrixModel::replaceRange(const WeightedRange& range, const QString& actionName)
{
    registerUndo(rangeSnapshot(), actionName);
    assignWeighted(range);
    recompose();
}

// The fixed key makes a run of changes one step, which goes back to the range from before the
// first of them.
void MatrixModel::applyTopPercent(const std::vector<std::vector<double>>& weights)
{
    registerUndo(rangeSnapshot(), u"Top %"_s, u"topPercent"_s);
    // The class weights go through a grid range, which is then converted to weights per
    // combination.
    HandRange grid;
    grid.applyWeights(weights);
    assignWeighted(WeightedRange(grid));
    recompose();
}

void MatrixModel::applyRangeString(const QString& text)
{
    registerUndo(rangeSnapshot(), u"Range String"_s);
    assignWeighted(RangeStringCodec::parse(text.toStdString()));
    recompose();
}

// Registers before running the change, because groupsSnapshot() copies the live list. The signal
// and the recompose come after it, so change() should only edit the state.
template<typename Change>
void MatrixModel::changeGroups(const QString& actionName, const std::optional<QString>& coalesceKey, Change change)
{
    registerUndo(groupsSnapshot(), actionName, coalesceKey);
    change();
    emit groupsChanged();
    recompose();
}

void MatrixModel::installGroups(std::vector<RangeGroup> groups)
{
    // Starts from 0, so unlike in restore() the next colour may go down. Colours 0, 3 and 1 give
    // 4, and an empty list gives 0. The loop has to run before the list is moved away.
    mNextColorIndex = 0;
    for (const RangeGroup& group : groups)
        mNextColorIndex = std::max(mNextColorIndex, group.colorIndex + 1);
    setGroups(std::move(groups));
    setActiveGroupID(std::nullopt);
    setOpenGroupID(std::nullopt);
    recompose();
}

// The caller receives a copy, so later edits must go through the id. Undoing the creation does not
// lower mNextColorIndex, which is not part of the snapshot. Other groups holding the same cells
// keep them.
RangeGroup MatrixModel::createGroup(const std::set<int>& cells)
{
    RangeGroup group;
    group.name = RangeGroup::defaultName(mGroups);
    group.cells = cells;
    group.colorIndex = mNextColorIndex;
    changeGroups(u"Create Group"_s, std::nullopt, [&] {
        mGroups.push_back(group);
        ++mNextColorIndex;
    });
    return group;
}

void MatrixModel::deleteGroup(const Uuid& id)
{
    if (!unlockedGroup(id))
        return;
    changeGroups(u"Delete Group"_s, std::nullopt, [&] {
        std::erase_if(mGroups, [&](const RangeGroup& g) { return g.id == id; });
        // Cleared inside the change, so that by the time groupsChanged() is sent neither id names
        // the deleted group.
        if (mActiveGroupID == id)
            setActiveGroupID(std::nullopt);
        if (mOpenGroupID == id)
            setOpenGroupID(std::nullopt);
    });
}

void MatrixModel::renameGroup(const Uuid& id, const QString& name)
{
    changeGroups(u"Rename Group"_s, std::nullopt, [&] {
        if (RangeGroup* group = findGroup(id))
            group->name = name;
    });
}

void MatrixModel::setGroupFrequency(double frequency, const Uuid& id, const std::optional<QString>& coalesceKey)
{
    // Uses findGroup() and not unlockedGroup(), which would record a refusal; here a locked group
    // is skipped silently.
    if (const RangeGroup* group = findGroup(id); group && group->isLocked)
        return;
    changeGroups(u"Group Frequency"_s, coalesceKey, [&] {
        if (RangeGroup* group = findGroup(id))
            group->frequency = WeightedRange::clamp(frequency);
    });
}

void MatrixModel::setSuitRule(const SuitRule& rule, const Uuid& id)
{
    if (const RangeGroup* group = findGroup(id); group && group->isLocked)
        return;
    changeGroups(u"Suit Rule"_s, std::nullopt, [&] {
        if (RangeGroup* group = findGroup(id))
            group->suitRule = rule;
    });
}

void MatrixModel::setLocked(bool locked, const Uuid& id)
{
    changeGroups(locked ? u"Lock Group"_s : u"Unlock Group"_s, std::nullopt, [&] {
        if (RangeGroup* group = findGroup(id))
            group->isLocked = locked;
    });
    // The group just locked may be the active one, and plain clicks must not go on editing its
    // cells.
    dropLockedActiveGroup();
}

// Leaves no step, but the flag is part of the group and so of every groups snapshot: undoing an
// earlier group edit also brings back the flag as it was then.
void MatrixModel::setHighlighted(bool highlighted, const Uuid& id)
{
    RangeGroup* group = findGroup(id);
    if (!group)
        return;
    group->isHighlighted = highlighted;
    emit groupsChanged();
    recompose();
}

bool MatrixModel::anyGroupUnlocked() const
{
    return std::any_of(mGroups.begin(), mGroups.end(), [](const RangeGroup& g) { return !g.isLocked; });
}

void MatrixModel::toggleAllLocks()
{
    if (mGroups.empty())
        return;
    // Read once before the loop, which changes the very flags it depends on. With two groups
    // locked and one unlocked, all three end up locked.
    const bool lock = anyGroupUnlocked();
    changeGroups(lock ? u"Lock All"_s : u"Unlock All"_s, std::nullopt, [&] {
        for (RangeGroup& group : mGroups)
            group.isLocked = lock;
    });
    dropLockedActiveGroup();
}

bool MatrixModel::anyColorHidden() const
{
    return std::any_of(mGroups.begin(), mGroups.end(), [](const RangeGroup& g) { return !g.isHighlighted; });
}

void MatrixModel::toggleAllColors()
{
    if (mGroups.empty())
        return;
    const bool show = anyColorHidden();
    for (RangeGroup& group : mGroups)
        group.isHighlighted = show;
    emit groupsChanged();
    recompose();
}

void MatrixModel::toggleMembership(int row, int col, const Uuid& id)
{
    if (!ClassMeta::isCell(row, col) || !unlockedGroup(id))
        return;
    const int index = row * GRID_SIZE + col;
    changeGroups(u"Group Membership"_s, std::nullopt, [&] {
        RangeGroup& member = *findGroup(id);
        // erase() returns how many elements it removed, so 0 means the cell was not a member and
        // has to be added.
        if (!member.cells.erase(index))
            member.cells.insert(index);
    });
}

void MatrixModel::setMembership(const std::set<int>& cells, const Uuid& id, bool add)
{
    if (cells.empty())
        return;
    const RangeGroup* group = unlockedGroup(id);
    if (!group)
        return;
    // Worked out on a copy first, so a drag over cells that already are as wanted leaves no step
    // and sends no signal.
    std::set<int> members = group->cells;
    for (const int cell : cells)
        if (add)
            members.insert(cell);
        else
            members.erase(cell);
    if (members == group->cells)
        return;
    changeGroups(u"Group Membership"_s, std::nullopt, [&] { findGroup(id)->cells = std::move(members); });
}

void MatrixModel::addCells(const std::set<int>& cells, const Uuid& id)
{
    if (cells.empty() || !unlockedGroup(id))
        return;
    changeGroups(u"Add to Group"_s, std::nullopt, [&] { findGroup(id)->cells.insert(cells.begin(), cells.end()); });
}

// With groups 0 1 2 3, dragging 0 onto 2 gives 1 2 0 3. An id that names no group yields an index
// equal to the count, and like a drop on itself it returns before a step is registered.
void MatrixModel::moveGroup(const Uuid& dragged, const Uuid& target)
{
    const auto indexOf = [this](const Uuid& id) {
        return std::find_if(mGroups.begin(), mGroups.end(), [&](const RangeGroup& g) { return g.id == id; }) -
               mGroups.begin();
    };
    const auto from = indexOf(dragged);
    const auto to = indexOf(target);
    const auto count = std::ssize(mGroups);
    if (dragged == target || from == count || to == count)
        return;
    // The dragged group ends at the target's index either way.
    changeGroups(u"Reorder Groups"_s, u"reorder"_s, [&] { moveElement(mGroups, from, to); });
}

// Opening the card of the active group keeps it active; any other id, or none, ends the activity.
void MatrixModel::setOpenGroup(const std::optional<Uuid>& id)
{
    setOpenGroupID(id);
    if (mActiveGroupID && mActiveGroupID != id)
        setActiveGroupID(std::nullopt);
}

void MatrixModel::toggleOpen(const Uuid& id)
{
    setOpenGroup(mOpenGroupID == id ? std::nullopt : std::optional<Uuid>(id));
}

void MatrixModel::toggleActive(const Uuid& id)
{
    if (mActiveGroupID == id) {
        setActiveGroupID(std::nullopt);
        return;
    }
    const RangeGroup* group = findGroup(id);
    if (!group || group->isLocked)
        return;
    // Opening comes before activating, because setOpenGroup() clears an active group other than
    // the one opened. Turning activity off, above, leaves the card open.
    if (mOpenGroupID != id)
        setOpenGroup(id);
    setActiveGroupID(id);
}

void MatrixModel::dropLockedActiveGroup()
{
    if (!mActiveGroupID)
        return;
    if (const RangeGroup* group = findGroup(*mActiveGroupID); group && group->isLocked)
        setActiveGroupID(std::nullopt);
}

void MatrixModel::toggleSelection(int row, int col)
{
    if (!ClassMeta::isCell(row, col))
        return;
    const int index = row * GRID_SIZE + col;
    if (!mSelectedCells.erase(index))
        mSelectedCells.insert(index);
    emit selectedCellsChanged();
}

// Compares the finished set with the old one, so a drag over cells already in the wanted state
// sends no signal. Positions off the grid are skipped, as their index could name another cell.
void MatrixModel::setSelection(std::span<const Cell> cells, bool select)
{
    std::set<int> selection = mSelectedCells;
    for (const Cell& cell : cells) {
        if (!ClassMeta::isCell(cell.row, cell.col))
            continue;
        const int index = cell.row * GRID_SIZE + cell.col;
        if (select)
            selection.insert(index);
        else
            selection.erase(index);
    }
    if (selection == mSelectedCells)
        return;
    mSelectedCells = std::move(selection);
    emit selectedCellsChanged();
}

void MatrixModel::clearSelection()
{
    if (mSelectedCells.empty())
        return;
    mSelectedCells.clear();
    emit selectedCellsChanged();
}

// The set is ordered by index, so the cells come row by row: 14 becomes row 1, column 1.
MatrixModel::CellList MatrixModel::selectedCellList() const
{
    CellList list;
    list.reserve(mSelectedCells.size());
    for (const int index : mSelectedCells)
        list.push_back({index / GRID_SIZE, index % GRID_SIZE});
    return list;
}

MatrixModel::CellList MatrixModel::cellsInRow(int row)
{
    CellList list;
    for (int col = 0; col < GRID_SIZE; ++col)
        list.push_back({row, col});
    return list;
}

MatrixModel::CellList MatrixModel::cellsInColumn(int col)
{
    CellList list;
    for (int row = 0; row < GRID_SIZE; ++row)
        list.push_back({row, col});
    return list;
}

// Does not recompose; callers do that once all their changes are in place.
void MatrixModel::assignWeighted(WeightedRange weighted)
{
    mWeighted = std::move(weighted);
    emit weightedChanged();
}

// Copies the name, so the message still reads right after the group is renamed or deleted.
void MatrixModel::refuse(const RangeGroup& group)
{
    mPaintRefusal = PaintRefusal{group.name, std::chrono::system_clock::now()};
    emit paintRefusalChanged();
}

// The pointer aims into mGroups and holds only until the list grows, shrinks, is reordered or
// replaced, so the edits look the group up again inside their change.
RangeGroup* MatrixModel::findGroup(const Uuid& id)
{
    const auto group = std::find_if(mGroups.begin(), mGroups.end(), [&](const RangeGroup& g) { return g.id == id; });
    return group == mGroups.end() ? nullptr : &*group;
}

RangeGroup* MatrixModel::unlockedGroup(const Uuid& id)
{
    RangeGroup* group = findGroup(id);
    if (group && group->isLocked) {
        refuse(*group);
        return nullptr;
    }
    return group;
}

// Checks neither the lock nor the open card; callers do. It signals only a real change, which lets
// them clear the id without testing it first.
void MatrixModel::setActiveGroupID(std::optional<Uuid> id)
{
    if (id == mActiveGroupID)
        return;
    mActiveGroupID = id;
    emit activeGroupIDChanged();
}

void MatrixModel::setOpenGroupID(std::optional<Uuid> id)
{
    if (id == mOpenGroupID)
        return;
    mOpenGroupID = id;
    emit openGroupIDChanged();
}

} // namespace corvane
