/*
 * Turns the table settings into field texts and into a plan without streets, and reads edited
 * texts back into numbers. Both texts and plan walk seatOrder, so an override for a position the
 * table does not have has no effect. amount and chips first compare the typed text with what the
 * current value prints as, and only then parse it, since the printed form can carry fewer digits
 * than the value. Big blinds become chips in chipsOf alone, which also holds the result in range.
 */
#include "Corvane/hands/HandEntrySetup.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/HandPositions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane::HandEntrySetup {

namespace {

// The whole text as a decimal number with a point, read the same in every locale; hexadecimal,
// infinity and not-a-number forms, white space and a leading "+" do not read, nor a number
// beyond the doubles.
std::optional<double> readDecimal(std::string_view text)
{
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "12abc" is refused by the end
    // check. It also accepts "inf" and "nan", which the finite check drops.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed,
    // without asking the locale.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Big blinds as chips, rounded half away from zero and held between least and mostChips; a
// value that is not a number counts as least.
std::int64_t chipsOf(double bigBlinds, std::int64_t least)
{
    // 0.125 big blinds make 12.5 and round to 13 chips.
    const double chips = std::round(bigBlinds * 100);
    if (std::isnan(chips) || chips < double(least))
        return least;
    // Both bounds are tested on the double, before the cast: converting a double outside the
    // 64-bit range is undefined.
    if (chips >= double(mostChips))
        return mostChips;
    return std::int64_t(chips);
}

double seatStackBB(const Setup& setup, const std::string& position)
{
    const auto found = setup.overrides.find(position);
    return found == setup.overrides.end() ? setup.stackBB : found->second;
}

std::string whole(double value)
{
    return std::string(NumberFormat::plainNumber(value).view());
}

} // namespace

std::vector<std::pair<int, std::string>> seatOrder(int handed)
{
    if (clockwisePositionLabels(handed).empty())
        return {};
    std::vector<int> seats;
    for (int seat = 1; seat <= handed; ++seat)
        seats.push_back(seat);
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [seat, position] : positionsBySeat(seats, 1))
        order.emplace_back(seat, position);
    return order;
}

std::string effectiveHero(const Setup& setup)
{
    const std::vector<std::string> order = positionLabels(setup.handed);
    if (std::ranges::find(order, setup.heroPosition) != order.end())
        return setup.heroPosition;
    if (order.empty() || std::ranges::find(order, "BTN") != order.end())
        return "BTN";
    return order.front();
}

Texts texts(const Setup& setup)
{
    Texts texts{whole(setup.stackBB), whole(setup.anteBB), {}};
    for (const auto& [seat, position] : seatOrder(setup.handed))
        texts.seats.emplace(position, whole(seatStackBB(setup, position)));
    return texts;
}

std::optional<double> amount(std::string_view text, double current)
{
    const std::string_view typed = trimmed(text);
    if (typed == whole(current))
        return std::nullopt;
    return readDecimal(typed);
}

SpotReplayStore::Plan plan(const Setup& setup)
{
    const std::string hero = effectiveHero(setup);
    SpotReplayStore::Plan plan;
    // These blinds match the factor of 100 in chipsOf; changing one without the other would put
    // stacks and blinds on different scales.
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.anteChips = chipsOf(setup.anteBB, 0);
    plan.anteFormat = setup.anteFormat;
    plan.moneyUnit = HHMoneyUnit::chips;
    // The position doubles as the player ID, so bets and winners refer to players by position
    // name.
    for (const auto& [seat, position] : seatOrder(setup.handed))
        plan.players.push_back(
            {position, seat, position, chipsOf(seatStackBB(setup, position), 1), position == hero, {}, {}});
    return plan;
}

std::int64_t chips(std::string_view text, std::int64_t current, std::int64_t bigBlind)
{
    // The text is compared and parsed untrimmed, unlike in amount, so a typed number with a space
    // around it keeps current.
    if (text == HandBlockDisplay::bbNumber(current, bigBlind, false))
        return current;
    std::string typed(text);
    // "2,5" reads as 2.5, while "1,000.5" becomes "1.000.5", does not read and keeps current.
    std::ranges::replace(typed, ',', '.');
    const std::optional<double> value = readDecimal(typed);
    if (!value || !(*value > 0))
        return current;
    return chipsOf(*value, 0);
}

} // namespace corvane::HandEntrySetup
