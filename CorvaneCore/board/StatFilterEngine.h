#pragma once

#include "CorvaneCore/board/FilterContext.h"
#include "CorvaneCore/board/FilterResult.h"
#include "CorvaneCore/board/StatFilter.h"

// Applies keep and delete filters to an analysed range. The keep keys of one filter are
// alternatives; the keep conditions of a filter and its facet must both hold; a delete in
// either removes a combination even when it is also kept. Keys that name no category keep
// nothing and delete nothing. Pure.
namespace corvane::StatFilterEngine {

FilterResult apply(const StatFilter& filter, const FilterContext& context);

// A combination passes when it meets the keep keys of the filter (if any) and those of the
// facet (if any) and is in no delete key of either.
FilterResult apply(const StatFilter& filter, const StatFilter& facet, const FilterContext& context);

} // namespace corvane::StatFilterEngine
