/*
 * Keeps the Analysis tree and its fold ids in step with one spot and the preferences. Signals from
 * both lead into one rebuild, which gathers the inputs, builds the two results and compares them
 * with the stored pair. An equal pair ends there, so listeners are not made to redraw for a change
 * without effect.
 */
#include "Corvane/spots/SpotAnalysisTree.h"

#include "Corvane/analysis/AnalysisCatalog.h"
#include "Corvane/analysis/AnalysisSettingsReader.h"
#include "Corvane/analysis/AnalysisTreeSums.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/StrengthGroupsState.h"
#include "Corvane/spots/SpotOverrides.h"
#include "Corvane/spots/SpotSession.h"

#include <utility>

namespace corvane {

SpotAnalysisTree::SpotAnalysisTree(SpotSession& session, Preferences& defaults, QObject* parent)
    : QObject(parent), mSession(&session), mDefaults(defaults)
{
    connect(&session, &SpotSession::analysisShownChanged, this, &SpotAnalysisTree::rebuild);
    connect(&session, &SpotSession::analysisOverridesChanged, this, &SpotAnalysisTree::rebuild);
    connect(&defaults, &Preferences::changed, this, [this](const QString& key) {
        if (shapesTree(key))
            rebuild();
    });
    // This first build runs inside the constructor, before a caller can connect to changed(), so a
    // new owner reads tree() once itself.
    rebuild();
}

void SpotAnalysisTree::rebuild()
{
    // The pointer turns null when the session is destroyed, and a preference change can still
    // arrive after that.
    if (!mSession)
        return;
    SpotSession& session = *mSession;
    const AnalysisSettingsReader settings(mDefaults, SpotOverrideLayer::lookup(&session));
    const StrengthGroupsState stored = StrengthGroupsState::load(mDefaults);
    // The spot's preset override can replace the stored strength groups, but the type visibility
    // comes from the stored state either way.
    const AnalysisTreeSource source{
        session,
        settings,
        pinnedSettings(session),
        StrengthGroupsState::effective(SpotOverrideLayer::strengthPresetOverride(&session), stored),
        stored.typeVisibility,
        session.activeFilters().filterAvailable(),
    };
    const auto& shown = session.analysisShown();
    AnalysisTreeSums sums(shown && shown->context ? &*shown->context : nullptr);
    AnalysisTree tree = AnalysisTree::build(source, sums);
    std::vector<std::string> foldIDs = AnalysisTree::allFoldIDs(source, sums);
    if (tree == mTree && foldIDs == mFoldIDs)
        return;
    // Both members are replaced before the signal, so a slot that reads tree() and foldIDs() gets
    // a matching pair.
    mTree = std::move(tree);
    mFoldIDs = std::move(foldIDs);
    emit changed();
}

// The marks' panel stays empty: the tree reads only which settings are pinned and decides
// itself where that shows.
std::set<std::string, std::less<>> SpotAnalysisTree::pinnedSettings(const SpotOverrideCarrier& spot)
{
    const SpotOverrideMarks marks(&spot, {});
    std::set<std::string, std::less<>> keys;
    for (const std::string& key : marks.pinned)
        if (markSite(key))
            keys.insert(key);
    return keys;
}

bool SpotAnalysisTree::shapesTree(const QString& preferenceKey)
{
    return preferenceKey == StrengthGroupsState::storageKey ||
           AnalysisCatalog::settingByKey().contains(preferenceKey.toStdString());
}

} // namespace corvane
