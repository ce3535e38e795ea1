#pragma once

#include "Corvane/analysis/AnalysisCatalog.h"
#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/ComboSet.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

class PreflopClassifier;

// The category sets the Analysis adds to the engine's filter contexts: the preflop
// categories, the unions and differences behind catalogue rows, the river blocker facets and
// one set per section. Every builder keeps the context's combinations and only extends its
// member map; a key the map lacks holds nothing. Pure: they run off the GUI thread too.

// The preflop categories of the combinations: bucket, strength and hand-type keys ("pf...").
// A key is present only once a combination was put into it, whatever the weights.
FilterContext preflopContext(std::vector<FilterContext::WeightedCombo> combos, const PreflopClassifier& classifier);

// The union and difference categories of the catalogue's derived rows, then for each row with
// board-only parts its "ExBoard" set: the row's set less those parts. Every key is stored,
// empty or not.
FilterContext derivedCategories(FilterContext context);

// On a river: "facet.flushBlockers", "facet.straightBlockers" and their union
// "facet.anyBlocker", each only when it has members. Any other board changes nothing.
FilterContext blockerFacets(FilterContext context, std::span<const Card> board);

// Each section id's set is the union of its row keys' sets, stored even when empty.
FilterContext sectionSets(FilterContext context, const AnalysisCatalog::SectionKeyMap& keyMap);

ComboSet categoryUnion(std::span<const std::string> keys, const FilterContext::Members& members);

// The weight of the valid combinations in the key's set: nothing without a context, with an
// empty member map or for a key the map lacks; 0 when there are no valid combinations.
std::optional<double> categoryWeight(std::string_view key, const FilterContext* context);

struct BoardOnlyRow {
    std::string_view note;
    std::string_view key;

    bool operator==(const BoardOnlyRow&) const = default;
};

// The board-only made hand a board of placed cards makes by itself: its one pair, two pair,
// trips or quads. Nothing before the flop, without a pair, and for a full house on the board.
std::optional<BoardOnlyRow> boardOnlyRows(std::span<const Card> board);

} // namespace corvane
