/*
 * Answers the library's questions about one saved range: whether it matches a search text, and how
 * large it is.
 */
#include "CorvanePersistence/library/SavedRangeFields.h"

#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/StoredText.h"

namespace corvane {

bool SavedRangeFields::matchesSearch(const RangeModel& range, std::string_view text)
{
    if (text.empty())
        return true;
    const std::string query = StoredText::folded(text);
    if (StoredText::folded(range.name()).find(query) != std::string::npos)
        return true;
    std::string tags;
    // The joined text lets a query span neighbouring tags: "n o" finds the tags "btn" and "open".
    for (const auto& tag : range.tags())
        tags += (tags.empty() ? "" : " ") + tag;
    return StoredText::folded(tags).find(query) != std::string::npos;
}

double SavedRangeFields::size(const RangeModel& range)
{
    double total = 0;
    // Weights of 1, 0.5 and 0.25 give a size of 1.75.
    range.comboWeights().forEach([&](std::string_view, double weight) { total += weight; });
    return total;
}

} // namespace corvane
