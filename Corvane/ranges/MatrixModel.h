#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
#include <QObject>
#include <QString>

#include "Corvane/ranges/ClassMeta.h"
#include "Corvane/ranges/DeadCardFilter.h"
#include "Corvane/ranges/RangeGroup.h"
#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/cards/ComboSet.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

// The editable range of one seat, behind its 13x13 grid. weighted is the range as painted,
// typed, pasted or loaded; composed is weighted with every grouped cell set by its owning
// group, and is what everything that shows or measures the range reads. Every change of
// weighted or groups ends in recompose(), which pushes the cell means of composed into the
// seat's grid range (the mirror) in one call. Lives on the GUI thread.
class MatrixModel final : public QObject {
    Q_OBJECT

public:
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

    // composed := weighted under the groups, then one push into the mirror.
    void recompose();
    // Hands the mirror the 13x13 cell means of composed in one call.
    void pushFrequenciesToMirror();

    // Cell queries: row and column 0...12. A position off the grid reads as a cell without
    // combinations (not in range, nothing to show). None of them allocates for the combinations.
    CellWeights cellWeights(int row, int col) const; // from composed
    CellWeights cellState(int row, int col) const;   // from weighted
    // The composed weight of the cell's combinations that hold no blocked card.
    double frequency(int row, int col, CardMask blocked) const;
    // The composed weight of the live combinations (weighted, unblocked), and of those passing.
    LiveWeight liveWeight(int row, int col, const ComboSet& passing, CardMask blocked) const;
    // "A♠x · 2.5" for the live passing combinations; nothing when there are none.
    std::optional<QString> liveCombos(int row, int col, const ComboSet& passing, CardMask blocked) const;
    // "2/3", or "A♠x · 2/3" when the live passing combinations have a common pattern.
    QString cellHelp(int row, int col, const ComboSet& passing, CardMask blocked) const;
    FilterStatus cellStatus(int row, int col, const ComboSet& passing, const ComboSet& deleted,
                            CardMask blocked) const;

    // The size of the effective range in combinations (0...1326).
    double totalWeight() const;
    // The mean painted weight over all combinations of the cells (a cell listed twice counts
    // twice, cells off the grid not at all); 0 without combinations.
    double averageWeight(std::span<const ClassMeta::Cell> cells) const;
    // Every combination of composed with its weight, and whether the seat has groups.
    ComposedCombos composedCombos() const;

signals:
    void weightedChanged();
    void groupsChanged();
    void composedChanged();

private:
    WeightedRange mWeighted;
    std::vector<RangeGroup> mGroups;
    WeightedRange mComposed;
    std::weak_ptr<HandRange> mMirror;
};

} // namespace corvane
