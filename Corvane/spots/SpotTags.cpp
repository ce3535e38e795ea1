#include "Corvane/spots/SpotTags.h"

#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/StoredText.h"

namespace corvane {

std::vector<std::string> normalizedTags(const std::vector<std::string>& tags)
{
    return SpotFields::tags(tags);
}

std::string tagKey(const std::string& tag)
{
    return StoredText::folded(
        StoredText::trimmed(StoredText::prefix(StoredText::trimmed(tag), SpotFields::maxTagLength)));
}

std::vector<std::string> tagsRemoving(const std::string& tag, const std::vector<std::string>& tags)
{
    const std::string key = StoredText::folded(StoredText::trimmed(tag));
    std::vector<std::string> kept;
    for (const std::string& held : tags)
        if (StoredText::folded(StoredText::trimmed(held)) != key)
            kept.push_back(held);
    return kept;
}

} // namespace corvane
