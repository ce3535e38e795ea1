/*
 * Builds the displayable tree from the raw sections that AnalysisTreeRows supplies. build first
 * settles the cases that end in a bare count line or a note, then frames the sections one by one:
 * remainder rows are added, tiny rows pruned, the section weighed, and its keys and figures
 * derived. allFoldIDs picks its sections through the same helper, so both follow the same board
 * rules. The caller's AnalysisTreeSums answers the questions about set weights along the way.
 */
#include "Corvane/analysis/AnalysisTree.h"

#include "Corvane/analysis/AnalysisShown.h"
#include "Corvane/analysis/AnalysisTreeRows.h"
#include "Corvane/analysis/AnalysisTreeSums.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// A count at or below it is no count: the row or section is not drawn.
constexpr double nothingDrawn = 1e-9;

// The board before the flop that is not bare, or a landed range that is empty.
bool asksForFlop(const AnalysisTreeSource& source, const AnalysisTreeRows::Board& board)
{
    const auto& shown = source.spot.analysisShown();
    // The empty range matters only on a bare board: with a flop the first test already gives
    // false, and with a partial board the second is already true.
    return !board.hasFlop && (!board.empty || (shown && shown->inputs.rangeEmpty));
}

// The sections of the board: postflop on a flop, else preflop unless the board asks for a
// flop first.
std::vector<AnalysisTreeRows::Section> sectionsOf(const AnalysisTreeSource& source, const AnalysisTreeRows& rows)
{
    if (rows.board().hasFlop)
        return rows.postflopSections();
    if (asksForFlop(source, rows.board()))
        return {};
    return rows.preflopSections();
}

// Consumes the raw section and returns none when there is nothing to draw.
std::optional<AnalysisTreeSection> framed(AnalysisTreeRows::Section unframed, const AnalysisTreeSource& source,
                                          const AnalysisTotals& totals, bool holdsUnknown, AnalysisTreeSums& sums)
{
    AnalysisTreeSection section;
    // The "other" rows come before the pruning. Pruned first, a parent could lose all its
    // sub-rows, pass for a leaf and get no remainder.
    section.rows = AnalysisTree::prunedNodes(AnalysisTree::withOtherRows(std::move(unframed.rows), unframed.key, sums));
    if (unframed.key && sums.hasContext())
        section.total = sums.weight(*unframed.key);
    // A weighed section stands or falls by its total, even if rows are left; one without a total
    // needs at least one row.
    const bool shown = section.total ? *section.total > nothingDrawn : !section.rows.empty();
    if (!shown)
        return std::nullopt;

    // The title and key are moved out here, so the lines below must read them from section.
    section.title = std::move(unframed.title);
    section.key = std::move(unframed.key);
    // The three keys form a chain: an Unknown card leaves headerKey unset, and filterKey, copied
    // from it, stays unset too.
    if (!holdsUnknown)
        section.headerKey = section.key;
    if (source.filterAvailable)
        section.filterKey = section.headerKey;
    // Figures need both a key to show and a known weight; the zero passed below for a missing one
    // is not displayed, as the row is then muted.
    const bool muted = !section.headerKey || !section.total;
    section.figures =
        totals.rowFigures(section.title, section.headerKey ? section.total.value_or(0) : 0, muted).figures;
    section.caption = std::move(unframed.caption);
    section.pinned = unframed.pinned;
    return section;
}

} // namespace

AnalysisTree AnalysisTree::build(const AnalysisTreeSource& source, AnalysisTreeSums& sums)
{
    const AnalysisTotals totals(source.spot);
    AnalysisTree tree;
    // Set before the early returns, so a tree that is empty or holds just a note still carries its
    // count line.
    tree.countLine = totals.countLine();

    const AnalysisTreeRows rows(source, sums);
    const AnalysisTreeRows::Board& board = rows.board();
    // A partial board, say two cards, fails this test and falls through to the flop note, whether
    // or not a result has landed.
    const bool flopOrBare = board.hasFlop || board.empty;
    // Until the first result lands the tree waits rather than show the analyzer's totals.
    if (!source.spot.analysisShown() && flopOrBare)
        return tree;
    if (AnalysisTotals::allCombosDead(source.spot) && flopOrBare) {
        tree.note = u"All combos dead — dead cards (with the board) remove every combo."_s;
        return tree;
    }
    if (asksForFlop(source, board)) {
        tree.note = u"Add a flop to see what this range makes."_s;
        return tree;
    }
    // Unlike the notes above, this one does not return: the sections follow, without header or
    // filter keys.
    if (board.holdsUnknown)
        tree.note = u"Filters and highlights are unavailable while the board has a ? card."_s;
    for (AnalysisTreeRows::Section& unframed : sectionsOf(source, rows))
        if (auto section = framed(std::move(unframed), source, totals, board.holdsUnknown, sums))
            tree.sections.push_back(std::move(*section));
    return tree;
}

std::vector<std::string> AnalysisTree::allFoldIDs(const AnalysisTreeSource& source, AnalysisTreeSums& sums)
{
    const AnalysisTreeRows rows(source, sums);
    std::vector<std::string> ids;
    for (AnalysisTreeRows::Section& section : sectionsOf(source, rows)) {
        if (!section.listsFoldIDs)
            continue;
        for (const StatNode& node : prunedNodes(std::move(section.rows)))
            for (std::string& id : foldIDs(node))
                ids.push_back(std::move(id));
    }
    return ids;
}

// Works from the bottom up: children are completed under their own parent's key, then this level
// under the given key. If the parent's set weighs 10 and the sub-rows' sets cover 8 of it, a row
// of 2 is added.
std::vector<StatNode> AnalysisTree::withOtherRows(std::vector<StatNode> nodes, const std::optional<std::string>& key,
                                                  AnalysisTreeSums& sums)
{
    // Only parents: a leaf's own set is no remainder of sub-rows it does not have.
    for (StatNode& node : nodes)
        if (!node.children.empty())
            node.children = withOtherRows(std::move(node.children), node.key, sums);
    if (!key)
        return nodes;

    std::vector<std::string> keys;
    for (const StatNode& node : nodes)
        if (node.key)
            keys.push_back(*node.key);
    // No value means that no remainder is known, and then no row is added.
    const std::optional<double> uncovered = sums.remainder(*key, keys);
    if (uncovered && *uncovered > nothingDrawn) {
        StatNode other;
        other.label = u"other"_s;
        other.n = *uncovered;
        // The remainder borrows the first sibling's hue; it gets no key or id here.
        if (!nodes.empty())
            other.hue = nodes.front().hue;
        other.muted = true;
        nodes.push_back(std::move(other));
    }
    return nodes;
}

std::vector<StatNode> AnalysisTree::prunedNodes(std::vector<StatNode> nodes)
{
    std::vector<StatNode> kept;
    for (StatNode& node : nodes) {
        if (!(node.n > nothingDrawn)) // a count that is not a number goes too
            continue;
        // Reached only for kept rows: a dropped parent takes its sub-rows with it, whatever their
        // counts.
        node.children = prunedNodes(std::move(node.children));
        kept.push_back(std::move(node));
    }
    return kept;
}

std::vector<std::string> AnalysisTree::foldIDs(const StatNode& node)
{
    // A leaf has nothing to fold, so it yields nothing even if it carries an id.
    if (node.children.empty())
        return {};
    std::vector<std::string> ids;
    // The parent's id goes in before those of its children, which gives the depth-first order.
    if (node.id)
        ids.push_back(*node.id);
    for (const StatNode& child : node.children)
        for (std::string& id : foldIDs(child))
            ids.push_back(std::move(id));
    return ids;
}

} // namespace corvane
