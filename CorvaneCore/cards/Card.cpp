/*
 * Reads cards from text and converts them to and from JSON. Both readers leave the range checks to
 * the rank and suit lookups, then build the card from the two results. They differ in failure: bad
 * text gives an empty optional, while bad JSON throws DataCorrupted.
 */
#include "CorvaneCore/cards/Card.h"

#include "CorvaneCore/base/Error.h"

#include <nlohmann/json.hpp>

namespace corvane {

std::optional<Card> Card::from(std::string_view text)
{
    // Two ASCII characters; any non-ASCII byte makes a longer text and so gives nothing,
    // as no non-ASCII character case-maps to a rank or suit letter.
    if (text.size() != 2)
        return std::nullopt;
    // The lookups match exact case, so "aH" is first turned into 'A' and 'h'. Plain range tests
    // keep this independent of the locale.
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const char r = upper(text[0]);
    const char s = lower(text[1]);
    const auto rank = rankFromLetter(std::string_view(&r, 1));
    const auto suit = suitFromLetter(std::string_view(&s, 1));
    if (!rank || !suit)
        return std::nullopt;
    return Card(*rank, *suit);
}

} // namespace corvane

using corvane::Card;
using corvane::DataCorrupted;

void nlohmann::adl_serializer<Card>::to_json(nlohmann::json& j, const Card& card)
{
    j = nlohmann::json{{"rank", corvane::rawValue(card.rank())}, {"suit", corvane::rawValue(card.suit())}};
}

Card nlohmann::adl_serializer<Card>::from_json(const nlohmann::json& j)
{
    // Checking the shape first makes malformed input surface as DataCorrupted, not as the JSON
    // library's own exceptions.
    if (!j.is_object() || !j.contains("rank") || !j.contains("suit"))
        throw DataCorrupted("A card needs the keys \"rank\" and \"suit\".");
    const auto& r = j.at("rank");
    const auto& s = j.at("suit");
    if (!r.is_number_integer() || !s.is_number_integer())
        throw DataCorrupted("A card's rank and suit must be whole numbers.");
    // Narrows to int only after a range test, as a plain cast could wrap 4294967298 to a valid 2.
    // Out-of-range values become -1, which both lookups reject; 15 to 64 pass through and are left
    // to them.
    auto small = [](const nlohmann::json& v) {
        return v.is_number_unsigned()
                   ? (v.get<std::uint64_t>() > 64 ? -1 : int(v.get<std::uint64_t>()))
                   : (v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 64 ? -1 : int(v.get<std::int64_t>()));
    };
    const auto rank = corvane::rankFromRaw(small(r));
    const auto suit = corvane::suitFromRaw(small(s));
    if (!rank || !suit)
        throw DataCorrupted("A card's rank must lie in 2...14 and its suit in 0...3.");
    return Card(*rank, *suit);
}
