#pragma once

#include "Corvane/app/UndoManager.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "CorvaneCore/ranges/RangeCell.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace corvane {

// Painting strength groups on the 13x13 grid: what a brush aims at, how it treats a cell, and
// the operations on the parsed bucket ranges. Cells are row * 13 + column; a cell outside the
// grid changes nothing.
namespace StrengthGroupsBrush {

struct Target {
    enum class Kind : std::uint8_t { group, remainder };

    static constexpr Target group(int index) { return {Kind::group, index}; }
    static constexpr Target remainder() { return {Kind::remainder, 0}; }

    bool isRemainder() const { return kind == Kind::remainder; }

    // Two remainders are equal whatever their index says.
    bool operator==(const Target& other) const { return kind == other.kind && (isRemainder() || index == other.index); }

    Kind kind = Kind::group;
    // The bucket of a group target.
    int index = 0;
};

enum class Axis : std::uint8_t { row, column, diagonal };

enum class Mode : std::uint8_t {
    paint,            // into the active bucket at full weight, out of every other
    erase,            // out of the active bucket
    eraseToRemainder, // out of every bucket, so the remainder takes it
};

constexpr bool isCell(int cell)
{
    return cell >= 0 && cell < CLASS_NB;
}

// Applies the mode to the cell's combinations in the working ranges; gives the buckets whose
// weights really changed. An active index outside the list makes paint and erase do nothing.
std::set<int> apply(Mode mode, int cell, std::vector<WeightedRange>& working, int active);

// Takes the cell's combinations out of every bucket but except (none: out of all of them);
// gives the buckets that held some.
std::set<int> clearCell(int cell, std::vector<WeightedRange>& working, std::optional<int> except);

// Whether the cell has combinations and the classifier puts every one of them in the bucket.
bool cellIsWhollyIn(int cell, const PreflopClassifier& classifier, int bucket);

} // namespace StrengthGroupsBrush

// Runs one drag over the strength-groups grid as a stroke on parsed copies of the bucket
// ranges, reports the texts each new cell changed, and makes the stroke one "Paint Groups"
// step on an undo history of its own. Undoing never touches a document: the controller
// publishes a snapshot of texts and active preset, and the editor that owns it applies it.
class StrengthGroupsBrushController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int restoreToken READ restoreToken NOTIFY restoreTokenChanged)

public:
    using RangeTexts = StrengthGroupsState::RangeTexts;

    // What an undo or redo asks the editor to put back.
    struct Snapshot {
        RangeTexts texts;
        std::optional<QString> activePreset;

        bool operator==(const Snapshot&) const = default;
    };

    static constexpr int undoLevels = 50;
    static const QString stepName;

    explicit StrengthGroupsBrushController(QObject* parent = nullptr);

    UndoManager& undoManager() { return mUndo; }

    const std::optional<Snapshot>& restore() const { return mRestore; }
    int restoreToken() const { return mRestoreToken; }

    bool isStroking() const { return mIsStroking; }
    int active() const { return mActive; }
    StrengthGroupsBrush::Mode mode() const { return mMode; }
    int startCell() const { return mStartCell; }
    std::optional<StrengthGroupsBrush::Axis> lockAxis() const { return mLockAxis; }
    const std::vector<WeightedRange>& working() const { return mWorking; }
    const std::set<int>& touched() const { return mTouched; }
    bool wasVisited(int cell) const;

    // Starts a stroke afresh (a running one is forgotten) from the range text of every bucket in
    // order. Nothing is painted until the first visit.
    void beginStroke(int active, StrengthGroupsBrush::Mode mode, int startCell, const QStringList& texts,
                     const std::optional<QString>& activePreset);
    // Paints the cell unless the stroke has been there or the axis lock keeps it out; gives the
    // new text of each bucket the cell changed.
    RangeTexts visit(int cell, bool axisLock);
    // The final text of every bucket the stroke changed; empty when no stroke was running.
    RangeTexts endStroke();

    // One step that puts the touched buckets and the preset back as the stroke found them,
    // unless the stroke left both as they were. activePreset is the document's after the stroke.
    void registerStrokeUndo(const RangeTexts& texts, const std::optional<QString>& activePreset);
    RangeTexts touchedBeforeTexts() const;
    // One "Paint Groups" step: undo restores before, redo restores after.
    void registerRestore(const RangeTexts& before, const std::optional<QString>& beforePreset, const RangeTexts& after,
                         const std::optional<QString>& afterPreset);

signals:
    void restoreChanged();
    // Raised by one with every undo and redo, after restore() holds what to apply.
    void restoreTokenChanged(int token);

private:
    void performRestore(const RangeTexts& texts, const std::optional<QString>& preset, const RangeTexts& opposite,
                        const std::optional<QString>& oppositePreset);
    bool passesAxisLock(int cell);

    UndoManager mUndo{undoLevels};
    std::optional<Snapshot> mRestore;
    int mRestoreToken = 0;
    bool mIsStroking = false;
    int mActive = 0;
    StrengthGroupsBrush::Mode mMode = StrengthGroupsBrush::Mode::paint;
    int mStartCell = 0;
    std::optional<StrengthGroupsBrush::Axis> mLockAxis;
    std::bitset<CLASS_NB> mVisited;
    std::vector<WeightedRange> mWorking;
    RangeTexts mBeforeTexts;
    std::optional<QString> mBeforePreset;
    std::set<int> mTouched;
};

// Writes the snapshot's texts into the document and gives it the snapshot's active preset.
void apply(StrengthGroupsState& state, const StrengthGroupsBrushController::Snapshot& snapshot);

} // namespace corvane
