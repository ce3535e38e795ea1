/*
 * Runs a Home search for the query and turns its result into the switcher's list. The store reads,
 * the ranges object and the presets are set up once in the constructor and reused by each call,
 * while input() asks the preferences again each time.
 */
#include "Corvane/views/main/SwitcherRead.h"

#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/home/QuickSwitcherModel.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotStore.h"

#include <utility>

namespace corvane {

namespace {

constexpr auto showAutoTagsKey = "homeShowAutoTags";

} // namespace

// now may be empty, and then the system clock is used. library may be null: no ranges object is
// made, and searches run with an empty list of saved ranges.
SwitcherRead::SwitcherRead(SpotStore& store, const RangeLibrary* library, const Preferences& defaults,
                           std::optional<Uuid> excluded, std::function<StoreDate()> now)
    : mStore(store), mLibrary(library), mDefaults(defaults), mExcluded(excluded),
      mNow(now ? std::move(now) : std::function<StoreDate()>(&std::chrono::system_clock::now)),
      mPresets(QuickSwitcher::builtInPresets()), mReads(std::make_unique<HomeSearch::StoreReads>(store)),
      mRanges(library ? std::make_unique<QuickSwitcherRanges>(*library) : nullptr)
{
}

// Defined here, where QuickSwitcherRanges is complete; the header just forward-declares it, and
// unique_ptr needs the full type to delete it.
SwitcherRead::~SwitcherRead() = default;

HomeSearch::Input SwitcherRead::input(const QString& query) const
{
    HomeSearch::Input input;
    input.query = query;
    input.scopes = HomeSearchScopes{};
    input.order = HomeSpotSort::lastChanged;
    input.showAutoTags = mDefaults.boolean(QString::fromLatin1(showAutoTagsKey)).value_or(true);
    input.archivedTags = HomeTagRegistry::archivedTags(mDefaults);
    return input;
}

QuickSwitcher::List SwitcherRead::operator()(const QString& query)
{
    const HomeSearch::Result result =
        HomeSearch::run(*mReads, mRanges ? mRanges->searched() : std::vector<SavedRange>{}, input(query));
    return QuickSwitcherModel::list({result, mRanges.get(), mPresets, mExcluded, mNow()});
}

} // namespace corvane
