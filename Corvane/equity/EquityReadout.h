#pragma once

#include <QString>

#include <array>

namespace corvane {

namespace EquityReadout {

// Which outcome a key or value stands for; views colour it (outcomeColor in components/design).
enum class Outcome { win, tie, loss };

struct LegendKey {
    QString label;
    Outcome outcome;
};

// One labelled value of a readout.
struct Part {
    QString label;
    QString value;
    Outcome outcome;

    bool operator==(const Part&) const = default;
};

// "Win", "Tie" and "Loss" with their outcomes; the result bar uses the same order.
// Made once, on first use.
const std::array<LegendKey, 3>& legend();

// The win, tie and loss texts, in that order, under the legend's labels and outcomes.
std::array<Part, 3> parts(const std::array<QString, 3>& values);

} // namespace EquityReadout

} // namespace corvane
