#pragma once

#include "Corvane/analysis/AnalysisTotals.h"
#include "Corvane/analysis/StatNode.h"
#include "Corvane/ranges/StrengthGroupsState.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class AnalysedSpot;
class AnalysisSettingsReader;
class AnalysisTreeSums;

// What the Analysis tree is built from: the open spot's shown result (else its analyzer),
// the spot's Analysis settings, the settings whose display the spot pins, the strength groups
// and whether filters can be used. Everything is read during a build only.
struct AnalysisTreeSource {
    const AnalysedSpot& spot;
    // The spot's overrides over the app-wide values.
    const AnalysisSettingsReader& settings;
    // The keys of the settings the spot overrides among those that mark a place in the tree.
    std::set<std::string, std::less<>> pinned;
    // The spot's effective groups, which name the Strength rows.
    StrengthGroupsState strengthGroups;
    // The stored groups' family visibility, which the Type rows follow; a missing family shows.
    std::map<QString, bool> typeVisibility;
    // The analysed seat's filters can be used.
    bool filterAvailable = true;
};

// One section of the tree: its title line and its top-level rows, "other" rows added and
// empty rows pruned.
struct AnalysisTreeSection {
    QString title;
    // None for the preflop sections.
    std::optional<std::string> key;
    // The key the title line shows figures for: none while the board holds the Unknown card.
    std::optional<std::string> headerKey;
    // The header key while filters can be used: what the section filter and hover act on.
    std::optional<std::string> filterKey;
    // The weight of the section's set; none without a filter context.
    std::optional<double> total;
    // Share and count beside the title; none while muted or before a result landed.
    std::optional<AnalysisTotals::Figures> figures;
    std::optional<QString> caption;
    // The spot's own settings shape the section.
    bool pinned = false;
    std::vector<StatNode> rows;

    bool operator==(const AnalysisTreeSection&) const = default;
};

// What the Analysis block shows for the open spot: the count line, then a note or the
// sections (on a board with an Unknown turn or river, a note above the sections). A pure
// value, built from scratch.
struct AnalysisTree {
    std::optional<AnalysisTotals::CountLine> countLine;
    std::optional<QString> note;
    std::vector<AnalysisTreeSection> sections;

    bool operator==(const AnalysisTree&) const = default;

    // The sums must be those of the shown result's context; the list of fold ids shares them.
    static AnalysisTree build(const AnalysisTreeSource& source, AnalysisTreeSums& sums);
    // The fold ids of every parent row of the sections the tree holds, Blockers aside, in tree
    // order; empty where the tree shows a note alone.
    static std::vector<std::string> allFoldIDs(const AnalysisTreeSource& source, AnalysisTreeSums& sums);

    // Each parent whose key's set holds weight beyond its sub-rows' sets gets a muted "other"
    // sub-row with it, and so do the nodes themselves under the parent key when it is given.
    static std::vector<StatNode> withOtherRows(std::vector<StatNode> nodes, const std::optional<std::string>& key,
                                               AnalysisTreeSums& sums);
    // The nodes above 1e-9 combinations, their sub-rows pruned alike.
    static std::vector<StatNode> prunedNodes(std::vector<StatNode> nodes);
    // The node's id and those of the parents below it, depth first; none for a leaf.
    static std::vector<std::string> foldIDs(const StatNode& node);
};

} // namespace corvane
