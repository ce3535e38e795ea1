/*
 * Keeps the outcome labels in one fixed order and pairs value texts with them by index, so callers
 * must pass win, tie and loss in that order.
 */
#include "Corvane/equity/EquityReadout.h"

namespace corvane {

namespace EquityReadout {

const std::array<LegendKey, 3>& legend()
{
    static const std::array<LegendKey, 3> keys{
        LegendKey{QStringLiteral("Win"), Outcome::win},
        LegendKey{QStringLiteral("Tie"), Outcome::tie},
        LegendKey{QStringLiteral("Loss"), Outcome::loss},
    };
    return keys;
}

std::array<Part, 3> parts(const std::array<QString, 3>& values)
{
    const auto& keys = legend();
    std::array<Part, 3> result;
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = Part{keys[i].label, values[i], keys[i].outcome};
    return result;
}

} // namespace EquityReadout

} // namespace corvane
