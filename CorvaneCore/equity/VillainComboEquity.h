#pragma once

#include "CorvaneCore/cards/HandCombo.h"

#include <algorithm>

namespace corvane {

// Hero's showdown counts against one villain combination.
struct VillainComboEquity {
    HandCombo combo;
    double weight = 0;
    int wins = 0;
    int ties = 0;
    int runouts = 0;

    // Hero's equity in percent against this combination; 0 when nothing was counted.
    double equity() const { return runouts > 0 ? double(2 * wins + ties) / double(2 * runouts) * 100 : 0.0; }

    // The decile of equity(): 0 (below 10 %) ... 9 (90 % and above); 0 when nothing was counted.
    int bucket() const
    {
        if (runouts <= 0)
            return 0;
        return int(std::min<long long>((2LL * wins + ties) * 10 / (2LL * runouts), 9));
    }

    bool operator==(const VillainComboEquity&) const = default;
};

} // namespace corvane
