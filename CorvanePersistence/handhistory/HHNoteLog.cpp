#include "CorvanePersistence/handhistory/HHNoteLog.h"

#include "CorvaneCore/base/Utf8.h"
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
    // The cut never splits a well-formed character; a malformed sequence counts as one
    // character, so stray bytes cannot stretch the quote past its limit.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < outside.size(); i += Utf8::decode(outside, i).length) {
        if (characters == quoteLimit)
            return outside.substr(0, i);
        ++characters;
    }
    return outside;
}

} // namespace corvane
