/*
 * Condenses a spot's notes and dead cards into texts that fit on one line.
 */
#include "Corvane/spots/SpotLines.h"

namespace corvane {

namespace {

// The line without a leading bullet: up to six spaces, then a dash ending the line or followed
// by a space.
std::string_view withoutBullet(std::string_view line)
{
    const std::size_t spaces = line.find_first_not_of(' ');
    // "  - Call" has its dash at index 2 and becomes " Call", while "-3 bet" stays whole because
    // no space follows the dash.
    if (spaces == std::string_view::npos || spaces > 6 || line[spaces] != '-')
        return line;
    const std::size_t after = spaces + 1;
    if (after < line.size() && line[after] != ' ')
        return line;
    return line.substr(after);
}

std::string_view trimmedBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists here, so the second search succeeds: " ab " gives 2 - 1 + 1 = 2
    // characters.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

std::string firstNotesLine(std::string_view notes)
{
    while (!notes.empty()) {
        const std::size_t end = notes.find('\n');
        const std::string_view line = notes.substr(0, end);
        // The last line needs its own case, since npos + 1 wraps to 0 and would hand back the same
        // text forever.
        notes = end == std::string_view::npos ? std::string_view{} : notes.substr(end + 1);
        const std::string_view text = trimmedBlanks(withoutBullet(line));
        if (!text.empty())
            return std::string(text);
    }
    return {};
}

std::string deadCardsSymbolLine(std::span<const Card> cards)
{
    if (cards.empty())
        return "none";
    std::string line;
    for (const Card card : cards) {
        if (!line.empty())
            line += ' ';
        line += card.symbolDescription();
    }
    return line;
}

} // namespace corvane
