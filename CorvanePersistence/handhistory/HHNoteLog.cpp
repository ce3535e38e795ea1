#include "CorvanePersistence/handhistory/HHNoteLog.h"

#include "CorvanePersistence/handhistory/HHParser.h"

#include <utility>

namespace corvane {

void HHNoteLog::add(std::initializer_list<std::string_view> pieces)
{
    if (mNotes.size() >= noteCap) {
        ++mSuppressed;
        return;
    }
    std::string& note = mNotes.emplace_back();
    for (const std::string_view piece : pieces)
        note += piece;
}

std::vector<std::string> HHNoteLog::close() &&
{
    return HHParser::closeNotes(std::move(mNotes), mSuppressed);
}

std::string_view HHNoteLog::quote(std::string_view outside)
{
    // Counts UTF-8 lead bytes, so the cut never splits a character's bytes.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < outside.size(); ++i) {
        if ((static_cast<unsigned char>(outside[i]) & 0xC0) == 0x80)
            continue;
        if (characters == quoteLimit)
            return outside.substr(0, i);
        ++characters;
    }
    return outside;
}

} // namespace corvane
