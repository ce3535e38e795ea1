#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
// clang-format off
#include <QObject>
// clang-format on

#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/StatFilter.h"
#include "CorvaneCore/board/StatFilterMode.h"
#include "CorvaneCore/cards/ComboSet.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// The filter of one seat: a keep or delete mode per Analysis row key, and what those modes
// leave of the seat's range in the latest filter context. Keys that begin with "facet." form
// the facet filter, all others the main filter. Lives on the GUI thread.
class FilterModel final : public QObject {
    Q_OBJECT

public:
    using Modes = StatFilter::Modes;

    // What the Filters block shows, numbered 0...3.
    enum class BlockState : std::uint8_t {
        unavailable, // the board holds the Unknown card
        empty,       // no modes
        waiting,     // modes, but the last update had no context
        active,      // modes applied: the hit line
    };

    explicit FilterModel(QObject* parent = nullptr);

    const Modes& modes() const { return mModes; }
    StatFilterMode mode(std::string_view key) const;
    // none removes the key. The results follow at the next update().
    void setMode(StatFilterMode mode, std::string_view key);
    // Replaces every mode at once, as copying a seat does; entries of mode none are dropped.
    void setModes(Modes modes);

    // Stores the context (none allowed), takes active as the availability and recomputes every
    // result from the modes.
    void update(std::optional<FilterContext> context, bool active);

    // False while the board holds the Unknown card: filters and highlights cannot be used.
    bool filterAvailable() const { return mFilterAvailable; }
    // Changes the availability alone; the results stay as they are.
    void setFilterAvailable(bool available);

    const std::optional<FilterContext>& lastContext() const { return mLastContext; }
    const ComboSet& passing() const { return mPassing; }
    // The members of every row whose mode is delete.
    const ComboSet& deleted() const { return mDeleted; }
    // The passing share of the context's weight, 0...100.
    double hitPercent() const { return mHitPercent; }
    double passingWeight() const { return mPassingWeight; }
    double totalWeight() const { return mTotalWeight; }
    // The last update had a context and at least one mode.
    bool isActive() const { return mIsActive; }

    BlockState blockState() const;

signals:
    void modesChanged();
    void filterAvailableChanged();
    // After every update(), also one that changed nothing.
    void resultsChanged();

private:
    Modes mModes;
    std::optional<FilterContext> mLastContext;
    ComboSet mPassing;
    ComboSet mDeleted;
    double mHitPercent = 0;
    double mPassingWeight = 0;
    double mTotalWeight = 0;
    bool mIsActive = false;
    bool mFilterAvailable = true;
};

} // namespace corvane
