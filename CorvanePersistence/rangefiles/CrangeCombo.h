#pragma once

#include <string>

namespace corvane {

// One weighted holding of a range file; `combo` is a combination string such as "AhKh",
// kept as written (reading it is the range conversions' business).
struct CrangeCombo {
    std::string combo;
    double weight = 0;

    bool operator==(const CrangeCombo&) const = default;
};

} // namespace corvane
