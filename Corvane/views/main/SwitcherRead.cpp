#include "Corvane/views/main/SwitcherRead.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/HomeTagRegistry.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/RangeLibraryLoad.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

constexpr auto showAutoTagsKey = "homeShowAutoTags";

SwitcherRead::Row spotRow(const SpotModel& spot, StoreDate now)
{
    const QString name = QString::fromStdString(spot.name());
    return {QuickSwitcherItem::spot(spot.id()), name.isEmpty() ? u"Untitled"_s : name,
            HomeSearch::streetWord(spot.boardSlots()) + u" · "_s + HomeSearch::rowTime(spot, now)};
}

} // namespace

SwitcherRead::SwitcherRead(SpotStore& store, const RangeLibrary* library, const Preferences& defaults,
                           std::optional<Uuid> excluded, std::function<StoreDate()> now)
    : mStore(store), mLibrary(library), mDefaults(defaults), mExcluded(excluded),
      mNow(now ? std::move(now) : std::function<StoreDate()>(&std::chrono::system_clock::now)),
      mPresets(RangeStore::openRaises()), mReads(std::make_unique<HomeSearch::StoreReads>(store))
{
    const std::vector<SavedRange> defense = RangeStore::defenseRanges();
    mPresets.insert(mPresets.end(), defense.begin(), defense.end());
}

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

HomeSearch::Result SwitcherRead::search(const QString& query)
{
    std::vector<SavedRange> ranges;
    if (mLibrary)
        for (const auto& range : mLibrary->savedRanges())
            ranges.push_back({range->id(), range->name(), RangeLibrary::weights(range->comboWeights())});
    return HomeSearch::run(*mReads, ranges, input(query));
}

std::vector<SwitcherRead::Row> SwitcherRead::operator()(const QString& query)
{
    const HomeSearch::Result result = search(query);
    const StoreDate now = mNow();
    std::vector<Row> rows;
    if (!result.searching) {
        for (const auto& spot : HomeSearch::switcherRecents(mStore.recents(), mExcluded))
            rows.push_back(spotRow(*spot, now));
        return rows;
    }
    for (const auto& spot : result.hits())
        rows.push_back(spotRow(*spot, now));
    for (const SavedRange& range : result.ranges)
        rows.push_back({QuickSwitcherItem::range(range.id), QString::fromStdString(range.name), {}});
    for (const SavedRange& preset : result.matchingSavedRanges(mPresets))
        rows.push_back({QuickSwitcherItem::preset(QString::fromStdString(preset.name)),
                        RangeLibrarySheet::presetLabel(QString::fromStdString(preset.name)), {}});
    for (const auto& section : result.folderHitSections())
        rows.push_back({QuickSwitcherItem::folder(section.folder->id()), QString::fromStdString(section.folder->name()),
                        pluralized(u"spot", std::int64_t(section.spots.size()))});
    if (result.importedHands > 0) {
        const QString text = HomeSearch::trimmedOfBlanks(query);
        rows.push_back({QuickSwitcherItem::handHistories(text),
                        u"Search "_s + pluralized(u"hand", result.importedHands) + u" for “"_s + text + u"”"_s, {}});
    }
    return rows;
}

void performSwitcherAction(TabManager& tabs, const RangeLibrary* library, const QuickSwitcherAction& action)
{
    using Kind = QuickSwitcherAction::Kind;
    switch (action.kind) {
    case Kind::openSpot: tabs.open(action.id); return;
    case Kind::openSpotInNewTab: tabs.openInNewTab(action.id); return;
    case Kind::loadRange:
    case Kind::loadPreset:
        if (library)
            loadRangeLibraryChoice(tabs, *library, action);
        return;
    case Kind::showFolderOnHome:
        HomeRequest::shared().post(HomeRequest::Folder{action.id});
        tabs.setActiveID(std::nullopt);
        return;
    case Kind::searchHome:
        HomeRequest::shared().post(HomeRequest::Search{action.text});
        tabs.setActiveID(std::nullopt);
        return;
    }
}

} // namespace corvane
