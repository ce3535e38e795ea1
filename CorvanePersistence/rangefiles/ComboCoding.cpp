#include "CorvanePersistence/rangefiles/ComboCoding.h"

#include <array>

namespace corvane {

namespace {

// The tab and the Unicode space separators (category Zs), as UTF-8.
constexpr std::array<std::string_view, 18> trimmed{
    "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
};

std::size_t spaceAtStart(std::string_view text)
{
    for (const auto s : trimmed)
        if (text.starts_with(s))
            return s.size();
    return 0;
}

std::size_t spaceAtEnd(std::string_view text)
{
    for (const auto s : trimmed)
        if (text.ends_with(s))
            return s.size();
    return 0;
}

std::string_view trim(std::string_view text)
{
    while (const auto n = spaceAtStart(text))
        text.remove_prefix(n);
    while (const auto n = spaceAtEnd(text))
        text.remove_suffix(n);
    return text;
}

} // namespace

std::string ComboCoding::string(HandCombo combo)
{
    // Spelled out rather than taken from a description: this text is a stored format.
    const Card a = combo.card1();
    const Card b = combo.card2();
    return {letter(a.rank()), letter(a.suit()), letter(b.rank()), letter(b.suit())};
}

std::optional<HandCombo> ComboCoding::combo(std::string_view text)
{
    // Card::from takes two ASCII characters only, so four bytes are the only length that
    // can hold two cards; any non-ASCII character leaves a card unreadable.
    text = trim(text);
    if (text.size() != 4)
        return std::nullopt;
    const auto first = Card::from(text.substr(0, 2));
    const auto second = Card::from(text.substr(2, 2));
    if (!first || !second || *first == *second)
        return std::nullopt;
    return HandCombo(*first, *second);
}

} // namespace corvane
