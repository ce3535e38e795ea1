/*
 * Builds the sentence for an empty search result, and sums the weight left to one set once other
 * sets are taken out of it; both work only from their arguments.
 */
#include "Corvane/app/SettingsWords.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace corvane {

QString noMatchLine(QStringView noun, QStringView query)
{
    QString line = u"No "_s;
    line += noun;
    line += u" match \u201C"_s;
    line += query;
    line += u"\u201D. Clear the search to see them all."_s;
    return line;
}

std::optional<double> remainderWeight(std::string_view key, std::span<const std::string> minus,
                                      std::optional<std::span<const FilterContext::WeightedCombo>> weights,
                                      const FilterContext::Members& sets)
{
    if (!weights)
        return std::nullopt;
    const auto own = sets.find(key);
    if (own == sets.end() || own->second.isEmpty())
        return 0.0;
    // Pointers spare copying the sets; the map is not changed here, so they stay valid through the
    // loop.
    std::vector<const ComboSet*> others;
    for (const std::string& other : minus)
        if (const auto it = sets.find(other); it != sets.end())
            others.push_back(&it->second);
    double weight = 0;
    for (const auto& [combo, w] : *weights) {
        const auto holds = [&combo](const ComboSet* set) { return set->contains(combo); };
        // A combination held by several of the others is left out once, not subtracted for each:
        // own weights 1, 0.5 and 1, with the second in two others, give 2.
        if (own->second.contains(combo) && std::none_of(others.begin(), others.end(), holds))
            weight += w;
    }
    return weight;
}

} // namespace corvane
