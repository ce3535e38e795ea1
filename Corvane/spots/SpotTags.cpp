/*
 * Cleans and compares tag texts. Control characters are stripped here, while trimming, cutting and
 * case folding come from the persistence library, so both layers agree on what one tag is.
 */
#include "Corvane/spots/SpotTags.h"

#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/StoredText.h"

#include <algorithm>
#include <iterator>

namespace corvane {

namespace {

// The text without C0 control characters; in UTF-8 their bytes are never part of another
// character.
std::string withoutControls(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    // Where char is signed, the bytes of non-ASCII text are negative and would fail the comparison
    // without the cast: 0xC3, the first byte of é, would read as -61 and be dropped.
    std::ranges::copy_if(text, std::back_inserter(kept), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
    return kept;
}

} // namespace

std::vector<std::string> normalizedTags(const std::vector<std::string>& tags)
{
    std::vector<std::string> kept;
    kept.reserve(tags.size());
    std::ranges::transform(tags, std::back_inserter(kept), withoutControls);
    return SpotFields::tags(kept);
}

std::string tagKey(const std::string& tag)
{
    // The cut can end just after a space inside the tag, hence the second trim.
    return StoredText::folded(
        StoredText::trimmed(StoredText::prefix(StoredText::trimmed(withoutControls(tag)), SpotFields::maxTagLength)));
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
