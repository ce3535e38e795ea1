#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
#include <QPointer>
#include <QString>
// clang-format on

#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/DeadCardFilter.h"
#include "Corvane/ranges/FrequencyClipboard.h"
#include "Corvane/ranges/QuickSelect.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/preflop/HandClassRef.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace corvane {

class UndoManager;

// Sets every combination of every listed cell to the weight (clamped; 0 removes them). Cells off
// the grid have no combinations and are passed over.
void setWeight(WeightedRange& range, std::span<const ClassMeta::Cell> cells, double weight);

// The editable range of one seat, behind its 13x13 grid. weighted is the range as painted,
// typed, pasted or loaded; composed is weighted with every grouped cell set by its owning
// group, and is what everything that shows or measures the range reads. Every change of
// weighted or groups ends in recompose(), which pushes the cell means of composed into the
// seat's grid range (the mirror) in one call. Lives on the GUI thread.
//
// Each edit registers one named step on the spot's undo manager before it changes anything.
// A gesture (a drag on the grid) is one step however many cells it paints, and a run of
// registrations with the same coalesce key is one step until a view ends the run.
class MatrixModel final : public QObject {
    Q_OBJECT

public:
    using Cell = ClassMeta::Cell;
    using CellList = std::vector<Cell>;
    using QuickSelect = corvane::QuickSelect;

    // What a cell looks like under the seat's filters (numbered 0...5).
    enum class FilterStatus : std::uint8_t { allPass, partial, ghost, deleted, notInRange, blocked };

    struct CellWeights {
        int weightedCount = 0; // combinations with weight above 0
        int comboCount = 0;    // 6, 4 or 12
        bool uniform = true;   // every weight within 1e-9 of the first
        double mean = 0;       // the weight sum over comboCount, 0 without combinations

        bool operator==(const CellWeights&) const = default;
    };

    struct LiveWeight {
        double passing = 0;
        double live = 0;

        bool operator==(const LiveWeight&) const = default;
    };

    struct ComposedCombos {
        std::vector<WeightedCombination> combos;
        bool hasGroups = false;
    };

    // A locked group refused an edit. Each refusal is a new value, stamped when it happened.
    struct PaintRefusal {
        QString groupName;
        std::chrono::system_clock::time_point at;

        bool operator==(const PaintRefusal&) const = default;
    };

    // The state an undo step puts back; a part left empty is not part of the step.
    struct UndoSnapshot {
        std::optional<WeightedRange> weighted;
        std::optional<std::vector<RangeGroup>> groups;
    };

    explicit MatrixModel(QObject* parent = nullptr);

    const WeightedRange& weighted() const { return mWeighted; }
    // Assigns the painted range; the caller recomposes (or installs groups, which does).
    void setWeighted(const WeightedRange& weighted);

    const std::vector<RangeGroup>& groups() const { return mGroups; }
    // Assigns the groups in display order; the caller recomposes.
    void setGroups(std::vector<RangeGroup> groups);

    const WeightedRange& composed() const { return mComposed; }

    // The seat's grid range; held weakly, so a mirror that is gone just stops receiving.
    std::shared_ptr<HandRange> mirror() const { return mMirror.lock(); }
    void setMirror(std::weak_ptr<HandRange> mirror) { mMirror = std::move(mirror); }

    // The spot's undo manager, held weakly; without one, edits still happen and leave no step.
    UndoManager* sessionUndoManager() const;
    void setSessionUndoManager(UndoManager* undoManager);

    // composed := weighted under the groups, then one push into the mirror.
    void recompose();
    // Hands the mirror the 13x13 cell means of composed in one call.
    void pushFrequenciesToMirror();

    // Cell queries: row and column 0...12. A position off the grid reads as a cell without
    // combinations (not in range, nothing to show). None of them allocates for the combinations.
    CellWeights cellWeights(int row, int col) const; // from composed
    CellWeights cellState(int row, int col) const;   // from weighted
    // Every painted combination of the cell weighted and their mean at least 0.999999999.
    bool isFull(int row, int col) const;
    bool allFull(std::span<const Cell> cells) const;
    // The composed weight of the cell's combinations that hold no blocked card.
    double frequency(int row, int col, CardMask blocked) const;
    // The composed weight of the live combinations (weighted, unblocked), and of those passing.
    LiveWeight liveWeight(int row, int col, const ComboSet& passing, CardMask blocked) const;
    // "A♠x · 2.5" for the live passing combinations; nothing when there are none.
    std::optional<QString> liveCombos(int row, int col, const ComboSet& passing, CardMask blocked) const;
    // "2/3", or "A♠x · 2/3" when the live passing combinations have a common pattern.
    QString cellHelp(int row, int col, const ComboSet& passing, CardMask blocked) const;
    FilterStatus cellStatus(int row, int col, const ComboSet& passing, const ComboSet& deleted, CardMask blocked) const;

    // The size of the effective range in combinations (0...1326).
    double totalWeight() const;
    // The mean painted weight over all combinations of the cells (a cell listed twice counts
    // twice, cells off the grid not at all); 0 without combinations.
    double averageWeight(std::span<const Cell> cells) const;
    // Every combination of composed with its weight, and whether the seat has groups.
    ComposedCombos composedCombos() const;

    // Undo steps. Snapshots are taken before a change; registerUndo() is called before the
    // change too, and decides whether it starts a step or joins the open gesture or run.
    UndoSnapshot rangeSnapshot() const;
    UndoSnapshot groupsSnapshot() const;
    UndoSnapshot paintSnapshot() const; // range and groups
    void registerUndo(UndoSnapshot snapshot, const QString& actionName,
                      const std::optional<QString>& coalesceKey = std::nullopt);
    // Puts the snapshot back and registers the opposite step (what undo and redo run).
    void restore(const UndoSnapshot& snapshot, const QString& actionName);

    // Gesture and run state, written by the views: a drag opens a gesture named after its step
    // and closes it when it ends; releasing a slider or dropping a group ends a run.
    const std::optional<QString>& openGestureName() const { return mOpenGestureName; }
    bool gestureRecorded() const { return mGestureRecorded; }
    const std::optional<QString>& lastCoalesceKey() const { return mLastCoalesceKey; }
    void setOpenGestureName(std::optional<QString> name) { mOpenGestureName = std::move(name); }
    void setGestureRecorded(bool recorded) { mGestureRecorded = recorded; }
    void setLastCoalesceKey(std::optional<QString> key) { mLastCoalesceKey = std::move(key); }
    void openGesture(const QString& name);
    void closeGesture();

    // The lock check before cells are painted: the cells of locked groups are refused (the first
    // locked group met is recorded in paintRefusal), the allowed ones leave the unlocked groups
    // that held them. Returns the allowed cells in the given order, duplicates kept.
    CellList prepareToPaint(std::span<const Cell> cells);

    // A plain click: empties a cell with any painted weight, else fills it.
    void toggle(int row, int col);
    // A Ctrl-click: fills every class of the order down to and including the clicked one.
    void fillDownTo(int row, int col, std::span<const HandClassRef> order);
    void removeCell(int row, int col);
    // Fills the cells, or empties them when every one of them is already full.
    void paintCells(std::span<const Cell> cells);
    // A paint drag's cells, filled (add) or emptied.
    void paintSelection(std::span<const Cell> cells, bool add);

    // Every combination of the cells not held by a locked group at percent / 100 (held to
    // 0...100). With every cell locked nothing changes and no step is registered.
    void applyFrequency(std::span<const Cell> cells, double percent, const QString& actionName,
                        const std::optional<QString>& coalesceKey = std::nullopt);

    // The process-wide frequency clipboard, shared by every seat of every spot.
    static const std::optional<FrequencyClipboard>& frequencyClipboard();
    static void setFrequencyClipboard(std::optional<FrequencyClipboard> clipboard);
    void copyFrequency(int row, int col);
    void pasteFrequency(std::span<const Cell> cells);

    // Every combination at the weight; registers no step (its callers do).
    void fillAll(double weight);
    void clearRange();
    // Class by class: a class with any painted weight becomes empty, an empty one full.
    void invertRange();
    void applyRange(const WeightedRange& range);
    void importRange(const WeightedRange& range);
    void replaceRange(const WeightedRange& range, const QString& actionName);
    // 13 rows of 13 class weights; anything else empties the range.
    void applyTopPercent(const std::vector<std::vector<double>>& weights);
    // What the range notation cannot read is skipped.
    void applyRangeString(const QString& text);

    // Groups, by id; an id that names no group is ignored. A locked group keeps its hands, its
    // frequency and its rule: deleting it or changing its hands is refused (paintRefusal), a
    // frequency, rule or activation is skipped silently, and the rest is allowed.
    //
    // Installs a whole list, as restoring a spot or copying a seat does: no step, the next colour
    // one above the list's highest, no open or active group.
    void installGroups(std::vector<RangeGroup> groups);
    // A new group "Group N" over the cells at frequency 1 with the next colour, at the end.
    RangeGroup createGroup(const std::set<int>& cells);
    void deleteGroup(const Uuid& group);
    // Any name is taken as given, empty or repeated; it is the user's text, shown as plain text.
    void renameGroup(const Uuid& group, const QString& name);
    // The frequency held to 0...1 (not-a-number is 0). A group card's slider passes the key
    // "freq-" + the group's id, so one drag is one step.
    void setGroupFrequency(double frequency, const Uuid& group,
                           const std::optional<QString>& coalesceKey = std::nullopt);
    void setSuitRule(const SuitRule& rule, const Uuid& group);
    void setLocked(bool locked, const Uuid& group);
    // Shows or hides the group's colour on the grid; no step.
    void setHighlighted(bool highlighted, const Uuid& group);

    // True while some group is unlocked: "Lock All Groups", else "Unlock All Groups".
    bool anyGroupUnlocked() const;
    // Locks every group while some is unlocked, else unlocks them all.
    void toggleAllLocks();
    // True while some group hides its colour: "Show All Colors on Grid", else "Hide All Colors on Grid".
    bool anyColorHidden() const;
    void toggleAllColors();

    // A plain click while the group is active: the cell joins or leaves it.
    void toggleMembership(int row, int col, const Uuid& group);
    // A membership drag's cells, joining (add) or leaving the group.
    void setMembership(const std::set<int>& cells, const Uuid& group, bool add);
    // The grid's selection joins the group.
    void addCells(const std::set<int>& cells, const Uuid& group);
    // The dragged group takes the target's place; the ones between shift toward its old place.
    // One drag over several cards is one step until the drop ends the run.
    void moveGroup(const Uuid& dragged, const Uuid& target);

    // The open card, and the active group whose membership plain clicks toggle: a group is
    // active only with its card open, and opening another card (or none) ends it.
    void setOpenGroup(const std::optional<Uuid>& group);
    void toggleOpen(const Uuid& group);
    void toggleActive(const Uuid& group);
    void dropLockedActiveGroup();

    // The selection, by cell index; not stored with the spot and never an undo step.
    const std::set<int>& selectedCells() const { return mSelectedCells; }
    void toggleSelection(int row, int col);
    void setSelection(std::span<const Cell> cells, bool select);
    void clearSelection();
    CellList selectedCellList() const;
    static CellList cellsInRow(int row);
    static CellList cellsInColumn(int col);

    const std::optional<PaintRefusal>& paintRefusal() const { return mPaintRefusal; }
    int nextColorIndex() const { return mNextColorIndex; }
    const std::optional<Uuid>& activeGroupID() const { return mActiveGroupID; }
    const std::optional<Uuid>& openGroupID() const { return mOpenGroupID; }

signals:
    void weightedChanged();
    void groupsChanged();
    void composedChanged();
    void paintRefusalChanged();
    void selectedCellsChanged();
    void activeGroupIDChanged();
    void openGroupIDChanged();

private:
    template<typename SetWeights>
    void paintAllowed(std::span<const Cell> cells, const QString& actionName, SetWeights setWeights,
                      const std::optional<QString>& coalesceKey = std::nullopt);
    void assignWeighted(WeightedRange weighted);
    void refuse(const RangeGroup& group);
    RangeGroup* findGroup(const Uuid& id);
    // The group an edit may change: none for an id that names no group, nor for a locked group,
    // which is refused.
    RangeGroup* unlockedGroup(const Uuid& id);
    // One groups step: register, change the groups, recompose.
    template<typename Change>
    void changeGroups(const QString& actionName, const std::optional<QString>& coalesceKey, Change change);
    void setActiveGroupID(std::optional<Uuid> id);
    void setOpenGroupID(std::optional<Uuid> id);

    WeightedRange mWeighted;
    std::vector<RangeGroup> mGroups;
    WeightedRange mComposed;
    std::weak_ptr<HandRange> mMirror;
    QPointer<UndoManager> mSessionUndoManager;
    std::optional<QString> mOpenGestureName;
    bool mGestureRecorded = false;
    std::optional<QString> mLastCoalesceKey;
    std::optional<PaintRefusal> mPaintRefusal;
    std::set<int> mSelectedCells;
    int mNextColorIndex = 0;
    std::optional<Uuid> mActiveGroupID;
    std::optional<Uuid> mOpenGroupID;
};

} // namespace corvane
