/*
 * Carries out a chosen quick switcher action on the tabs, the range library and Home's
 * preferences. Spot actions go straight to the tab manager; range and preset actions look their
 * target up again and end in loadIntoActiveSeat(), which edits a seat through its session. Folder
 * and search actions post a request for Home and then clear the active tab. No state is kept here
 * between calls.
 */
#include "Corvane/home/QuickSwitcherPerform.h"

#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/QuickSwitcher.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RangeModel.h"

#include <algorithm>
#include <optional>
#include <set>

namespace corvane::QuickSwitcher {

namespace {

void showOnHome(HomeRequest::Request request, TabManager& tabs)
{
    // Posted first, so that the request is already waiting when Home comes to the front.
    HomeRequest::shared().post(std::move(request));
    tabs.setActiveID(std::nullopt);
}

void showFolder(const Uuid& id, const Targets& targets)
{
    std::set<Uuid> open = HomeFoldersQuery::loadOpenFolderIDs(targets.preferences);
    // The preferences are written only when the folder was closed; the request is posted either
    // way.
    if (open.insert(id).second)
        HomeFoldersQuery::saveOpenFolderIDs(open, targets.preferences);
    showOnHome(HomeRequest::Folder{id}, targets.tabs);
}

} // namespace

void perform(const QuickSwitcherAction& action, const Targets& targets)
{
    using Kind = QuickSwitcherAction::Kind;
    switch (action.kind) {
    case Kind::openSpot: targets.tabs.open(action.id); return;
    case Kind::openSpotInNewTab: targets.tabs.openInNewTab(action.id); return;
    case Kind::loadRange: {
        if (!targets.library)
            return;
        const auto& ranges = targets.library->savedRanges();
        const auto found = std::ranges::find_if(ranges, [&](const auto& range) { return range->id() == action.id; });
        if (found != ranges.end())
            loadSavedRange(**found, targets.tabs);
        return;
    }
    case Kind::loadPreset: {
        const std::string name = action.text.toStdString();
        const auto found =
            std::ranges::find_if(targets.presets, [&](const SavedRange& preset) { return preset.name == name; });
        if (found != targets.presets.end())
            loadIntoActiveSeat([&weights = found->weights](MatrixModel& model) { model.applyTopPercent(weights); },
                               targets.tabs);
        return;
    }
    case Kind::showFolderOnHome: showFolder(action.id, targets); return;
    case Kind::searchHome: showOnHome(HomeRequest::Search{action.text}, targets.tabs); return;
    }
}

void perform(const QuickSwitcherAction& action, TabManager& tabs, const RangeLibrary* library)
{
    // Targets only refers to the presets, so this local has to live until the call returns.
    const std::vector<SavedRange> presets = builtInPresets();
    perform(action, {tabs, library, presets, tabs.defaults()});
}

void loadSavedRange(const RangeModel& range, TabManager& tabs)
{
    // Saved ranges are applied combination by combination, unlike presets, which hand over their
    // grid of cell weights.
    const WeightedRange weighted = RangeConversions::weightedRange(range.comboWeights());
    loadIntoActiveSeat([&weighted](MatrixModel& model) { model.applyRange(weighted); }, tabs);
}

void loadIntoActiveSeat(const SpotSession::ModelOperation& change, TabManager& tabs)
{
    SpotSession* spot = tabs.activeSession();
    // Read before a draft is made: without a session in front, the load goes to seat 0 of the new
    // spot.
    const int seat = spot ? spot->activeCast() : 0;
    if (!spot)
        spot = &tabs.newSpot(std::nullopt);
    spot->activateCast(seat, [&change](MatrixModel& model) {
        // Must come before the change: a key left by the seat's last edit could match and merge
        // the two undo steps.
        model.setLastCoalesceKey(std::nullopt);
        change(model);
    });
}

} // namespace corvane::QuickSwitcher
