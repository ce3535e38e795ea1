#pragma once

#include <QString>

namespace corvane {

// The texts that frame an equity result in the Equity block.
struct EquityHeadline {
    // The pot-odds lines: what Hero needs to call, the call in big blinds and what he has.
    struct Price {
        QString need;
        QString call;
        QString have;
        // Hero's equity as a fraction, held within 0...1.
        double fill = 0;
        // The equity he needs to call: call / pot after the call.
        double mark = 0;
        // His equity reaches the mark.
        bool reaches = false;

        bool operator==(const Price&) const = default;
    };
};

} // namespace corvane
