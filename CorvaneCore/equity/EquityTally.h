#pragma once

#include "CorvaneCore/equity/EquityResult.h"

namespace corvane {

// Hero's running totals in an equity run: what was won, tied and counted.
struct EquityTally {
    double won = 0;
    double tied = 0;
    double counted = 0;

    // Writes equity, win, tie and loss into the result; leaves them 0 when nothing was counted.
    void fill(EquityResult& result) const
    {
        if (!(counted > 0))
            return;
        result.win = won / counted * 100;
        result.tie = tied / counted * 100;
        const double loss = 100 - result.win - result.tie;
        result.loss = loss > 0 ? loss : 0;
        result.equity = result.win + result.tie * 0.5;
    }
};

} // namespace corvane
