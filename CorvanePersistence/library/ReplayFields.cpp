/*
 * Turns the raw texts and numbers of stored replays into typed values and derives the values that
 * are written back. The functions keep no state between calls and answer unusable input with a
 * default, an empty result or no value instead of an error. The cursor functions share one
 * numbering: actions count from 0 across all streets of the hand, and -1 stands for no action.
 */
#include "CorvanePersistence/library/ReplayFields.h"

#include "CorvanePersistence/library/PlayerAlias.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

HHAnteFormat ReplayFields::anteFormat(std::string_view raw)
{
    return raw == rawValue(HHAnteFormat::bigBlind) ? HHAnteFormat::bigBlind : HHAnteFormat::perPlayer;
}

HHMoneyUnit ReplayFields::moneyUnit(std::string_view raw)
{
    return raw == rawValue(HHMoneyUnit::cents) ? HHMoneyUnit::cents : HHMoneyUnit::chips;
}

std::optional<HHStreet> ReplayFields::cursorStreet(std::string_view raw)
{
    return hhStreetFromRaw(raw);
}

std::optional<std::int64_t> ReplayFields::cursorAction(std::int64_t stored)
{
    // Any negative number reads as no action, not just the -1 that cursorActionValue writes.
    if (stored < 0)
        return std::nullopt;
    return stored;
}

ReplayVerb ReplayFields::verb(std::string_view raw)
{
    // An unknown text gives an empty optional, which becomes fold here, so callers cannot tell it
    // from a real fold.
    return replayVerbFromRaw(raw).value_or(ReplayVerb::fold);
}

std::string ReplayFields::cursorStreetText(std::optional<HHStreet> street)
{
    // No street is written as an empty text, which cursorStreet reads back as no street.
    return street ? std::string(rawValue(*street)) : std::string();
}

std::int64_t ReplayFields::cursorActionValue(std::optional<std::int64_t> action)
{
    return action.value_or(-1);
}

std::optional<double> ReplayFields::potInBigBlinds(std::int64_t finalPotChips, std::int64_t bigBlindChips)
{
    // Rules out a division by zero as well as a meaningless negative ratio.
    if (finalPotChips <= 0 || bigBlindChips <= 0)
        return std::nullopt;
    return double(finalPotChips) / double(bigBlindChips);
}

std::int64_t ReplayFields::cursorActionAtEnd(std::span<const std::int64_t> actionCounts, std::size_t street)
{
    std::int64_t total = 0;
    // With counts 4, 3, 2 and street 1 the total is 7 and the cursor 6. A street index past the
    // end takes the whole hand, here 8.
    for (std::size_t i = 0; i <= street && i < actionCounts.size(); ++i)
        total += actionCounts[i];
    return total - 1;
}

std::optional<std::size_t> ReplayFields::streetOfAction(std::span<const std::int64_t> actionCounts,
                                                        std::int64_t position)
{
    if (position < 0)
        return std::nullopt;
    std::int64_t end = 0;
    for (std::size_t i = 0; i < actionCounts.size(); ++i) {
        // The running end is exclusive, so a street without actions is passed over: with counts 4,
        // 0, 3, position 4 belongs to street 2.
        end += actionCounts[i];
        if (position < end)
            return i;
    }
    return std::nullopt;
}

std::vector<std::string> ReplayFields::positions(std::span<const std::int64_t> seats,
                                                 std::optional<std::int64_t> buttonSeat)
{
    using Row = std::vector<std::string_view>;
    // Indexed by the number of players, each row running clockwise from the button. With two
    // players the button is the small blind, so that row starts with "SB".
    static const std::array<Row, 10> rows{
        Row{},
        Row{},
        Row{"SB", "BB"},
        Row{"BTN", "SB", "BB"},
        Row{"BTN", "SB", "BB", "CO"},
        Row{"BTN", "SB", "BB", "UTG", "CO"},
        Row{"BTN", "SB", "BB", "UTG", "HJ", "CO"},
        Row{"BTN", "SB", "BB", "UTG", "LJ", "HJ", "CO"},
        Row{"BTN", "SB", "BB", "UTG", "UTG1", "LJ", "HJ", "CO"},
        Row{"BTN", "SB", "BB", "UTG", "UTG1", "UTG2", "LJ", "HJ", "CO"},
    };
    std::vector<std::string> labels(seats.size());
    if (seats.size() < 2 || seats.size() > 9 || !buttonSeat)
        return labels;
    // Sorts indices instead of the seats themselves, so that each label can go back to the
    // caller's place for that player.
    std::vector<std::size_t> order(seats.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::ranges::stable_sort(order, {}, [&](std::size_t i) { return seats[i]; });
    const auto button = std::ranges::find_if(order, [&](std::size_t i) { return seats[i] == *buttonSeat; });
    if (button == order.end())
        return labels;
    // Puts the button first and keeps the seat order around the table. Seats 5, 2, 9 with the
    // button on 5 sort to 2, 5, 9 and rotate to 5, 9, 2, so the labels returned are "BTN", "BB",
    // "SB".
    std::ranges::rotate(order, button);
    const Row& row = rows[seats.size()];
    for (std::size_t k = 0; k < order.size(); ++k)
        labels[order[k]] = row[k];
    return labels;
}

std::vector<Card> ReplayFields::seatCards(const std::vector<std::string>& texts)
{
    std::vector<Card> cards;
    for (const auto& text : texts) {
        const auto card = Card::from(text);
        // Unreadable texts and a repeat of the first card are skipped, so the result may hold
        // fewer than two cards.
        if (card && std::ranges::find(cards, *card) == cards.end())
            cards.push_back(*card);
        if (cards.size() == 2)
            break;
    }
    return cards;
}

std::string ReplayFields::sourceKey(std::string_view tournamentNumber, const std::optional<std::string>& sourceFileName)
{
    if (!tournamentNumber.empty())
        return std::string(tournamentNumber);
    return sourceFileName.value_or("");
}

namespace {

std::int64_t hundredths(double bigBlinds, std::int64_t least)
{
    // Beyond 2^62 chips nothing is meaningful; the bound keeps the conversion defined.
    constexpr double most = 4.6e18;
    const double chips = std::round(bigBlinds * 100);
    // Written as a negated comparison so that a NaN, which compares false, also gives the least
    // value. An input of 0.004 rounds to 0 chips, which makes a stack of 1 but an ante of 0.
    if (!(chips > double(least)))
        return least;
    return chips > most ? std::int64_t(most) : std::int64_t(chips);
}

} // namespace

std::int64_t ReplayFields::manualStackChips(double bigBlinds)
{
    return hundredths(bigBlinds, 1);
}

std::int64_t ReplayFields::manualAnteChips(double bigBlinds)
{
    return hundredths(bigBlinds, 0);
}

std::map<std::string, std::string> ReplayFields::playerLabels(const std::vector<std::shared_ptr<PlayerAlias>>& aliases,
                                                              std::string_view sourceKey)
{
    std::map<std::string, std::string> labels;
    // An empty key means the source is unknown; matching it would mix the labels of unrelated
    // hands.
    if (sourceKey.empty())
        return labels;
    // emplace leaves an existing entry alone, so the first alias in the given order wins.
    for (const auto& alias : aliases)
        if (alias->sourceID() == sourceKey)
            labels.emplace(alias->playerID(), alias->label());
    return labels;
}

std::vector<std::string> ReplayFields::automaticTags(std::string_view gameKind)
{
    std::vector<std::string> tags{"imported"};
    if (gameKind == "cash" || gameKind == "tournament")
        tags.emplace_back(gameKind);
    return tags;
}

} // namespace corvane
