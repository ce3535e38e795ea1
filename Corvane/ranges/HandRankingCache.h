#pragma once

#include "CorvaneCore/preflop/HandClassRef.h"
#include "CorvaneCore/preflop/HandRankingMode.h"

#include <vector>

namespace corvane::HandRanking {

// The 169 classes strongest first for the mode, sorted on the first request for that mode and
// kept for the life of the process. The grid's Ctrl-click and the Top % selection walk it.
const std::vector<HandClassRef>& cachedOrder(HandRankingMode mode);

} // namespace corvane::HandRanking
