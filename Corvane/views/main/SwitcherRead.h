#pragma once

#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/QuickSwitcher.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/preflop/SavedRange.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class Preferences;
class RangeLibrary;
class QuickSwitcherRanges;
class SpotStore;

// What the quick switcher lists for a query: Home's search over the whole library, both scopes
// on and newest change first whatever Home itself is set to, with the auto-tag preference and
// the archived tags read afresh on each query. Made when the switcher opens: the presets and
// the spot to leave out of the recents are those of that moment. GUI thread only.
class SwitcherRead {
public:
    // excluded: the stored spot of the tab in front; none on Home and for an unwritten draft.
    SwitcherRead(SpotStore& store, const RangeLibrary* library, const Preferences& defaults,
                 std::optional<Uuid> excluded, std::function<StoreDate()> now);
    ~SwitcherRead();

    // The open raises, then the defense ranges.
    const std::vector<SavedRange>& presets() const { return mPresets; }
    const std::optional<Uuid>& excluded() const { return mExcluded; }

    HomeSearch::Input input(const QString& query) const;
    // An empty query lists the recent saved spots; a search lists the matching spots, saved
    // ranges, presets and folders, and the imported hands to search on Home.
    QuickSwitcher::List operator()(const QString& query);

private:
    SpotStore& mStore;
    const RangeLibrary* mLibrary;
    const Preferences& mDefaults;
    std::optional<Uuid> mExcluded;
    std::function<StoreDate()> mNow;
    std::vector<SavedRange> mPresets;
    std::unique_ptr<HomeSearch::StoreReads> mReads;
    std::unique_ptr<QuickSwitcherRanges> mRanges;
};

} // namespace corvane
