#include "Corvane/ranges/HandRankingCache.h"

#include "CorvaneCore/preflop/HandRanking.h"

namespace corvane {

const std::vector<HandClassRef>& HandRanking::cachedOrder(HandRankingMode mode)
{
    // One function-local table per mode, so a mode is sorted only when it is first asked for.
    switch (mode) {
    case HandRankingMode::equityVsRandom: {
        static const std::vector<HandClassRef> order = HandRanking::order(HandRankingMode::equityVsRandom);
        return order;
    }
    case HandRankingMode::sklanskyChubukov: break;
    }
    static const std::vector<HandClassRef> order = HandRanking::order(HandRankingMode::sklanskyChubukov);
    return order;
}

} // namespace corvane
