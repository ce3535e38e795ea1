#pragma once

#include "CorvaneCore/board/HandStats.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <set>
#include <stop_token>
#include <string>

namespace corvane {
class HandRange;
class ThreadPool;
} // namespace corvane

// What a hand or a range makes on the flop, averaged over every possible flop. The flops
// are the index triples a < b < c over the deck in index order; given a pool, a call spreads
// them over it and adds the partial results in flop order, so the figures are the same as a
// run without one. Pure. A stop request ends the run within a block of flops, with partial
// figures that the caller discards.
namespace corvane::PreflopAnalyzer {

// The share of the combination's 19600 flops on which it lands in each category;
// totalCombos is 1.
HandStats averagedStats(HandCombo combo, ThreadPool* pool = nullptr, std::stop_token stop = {});

// The weighted sum of the per-combination averages over the range's combinations: fields
// are weighted combination counts and totalCombos is the range's weight. Each hand class is
// averaged once, through the first of its combinations that the range lists.
HandStats averagedStats(const HandRange& range, ThreadPool* pool = nullptr, std::stop_token stop = {});

// The weighted share, in percent, of the range's combinations that fall into at least one
// of the keys, pooled over all 22100 flops; combinations a flop blocks count on no side.
// No keys keep everything; 0 when the range has no weight.
double hitPercent(const HandRange& range, const std::set<std::string>& keeping, ThreadPool* pool = nullptr,
                  std::stop_token stop = {});

} // namespace corvane::PreflopAnalyzer
