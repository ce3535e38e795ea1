/*
 * Carries out two staging switches once the shell rigs' delay has passed. One changes a highlight
 * or filter in the active session; the other fills the tab strip and starts a rename, or posts the
 * customize command. Values that match no known form do nothing.
 */
#include "Corvane/devrig/StagingRigs.h"

#include "Corvane/analysis/FilterModel.h"
#include "Corvane/analysis/HighlightModel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/devrig/ShellRigs.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane::StagingRigs {

namespace {

// Steps round the cycle none, keep, delete and back to none, so three steps restore the mode.
StatFilterMode nextMode(StatFilterMode mode)
{
    switch (mode) {
    case StatFilterMode::none: return StatFilterMode::keep;
    case StatFilterMode::keep: return StatFilterMode::delete_;
    case StatFilterMode::delete_: return StatFilterMode::none;
    }
    return StatFilterMode::none;
}

bool storesSpotNamed(const SpotStore& store, const std::string& name)
{
    return std::ranges::any_of(store.recents(), [&name](const auto& spot) { return spot->name() == name; });
}

void renameOverStoredSpots(const ShellRigs::Hooks& hooks)
{
    SpotStore& store = hooks.store;
    TabManager& tabs = hooks.tabs;
    // Only missing fixtures are written, so a second run on the same library adds no duplicates.
    for (const FixtureSpot& fixture : tabStripFixtures) {
        if (storesSpotNamed(store, fixture.name))
            continue;
        const std::unique_ptr<SpotSession> session = tabs.makeSession();
        session->setName(QString::fromUtf8(fixture.name));
        session->heroModel().applyRangeString(QString::fromUtf8(fixture.heroRange));
        store.write(*session);
    }
    store.refresh();
    // Sorted in a copy, which leaves the store's order alone; spots with equal names keep their
    // order from recents().
    std::vector<std::shared_ptr<SpotModel>> spots(store.recents().begin(), store.recents().end());
    std::ranges::stable_sort(spots, {}, [](const auto& spot) { return spot->name(); });
    for (const auto& spot : spots)
        tabs.open(spot->id());
    // The rename goes to the last session in the manager's list.
    if (!tabs.sessions().empty() && hooks.beginRename)
        hooks.beginRename(tabs.sessions().back()->id());
}

} // namespace

void stageAnalysisRow(TabManager& tabs, const QString& value)
{
    SpotSession* session = tabs.activeSession();
    if (!session)
        return;
    const QStringList parts = value.split(u':', Qt::SkipEmptyParts);
    // Exactly two non-empty parts are needed, a kind and a key, so a key cannot contain a colon.
    if (parts.size() != 2)
        return;
    const std::string key = parts[1].toStdString();
    if (parts[0] == u"sticky"_s) {
        session->highlight().toggleSticky(key);
    } else if (parts[0] == u"filter"_s) {
        FilterModel& filters = session->activeFilters();
        if (filters.filterAvailable())
            filters.setMode(nextMode(filters.mode(key)), key);
    }
}

void stageTabStrip(const QString& value, const ShellRigs::Hooks& hooks)
{
    if (value == u"rename"_s)
        renameOverStoredSpots(hooks);
    else if (value == u"customize"_s)
        hooks.bus.post(Command::customizePanel);
}

} // namespace corvane::StagingRigs
