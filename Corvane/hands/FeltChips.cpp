/*
 * Turns chip amounts into stacks of discs. Both the colour and the count start from bigBlinds,
 * which rounds the amount to whole big blinds, and discCounts then adjusts the counts of one table
 * against each other so that the pot's stack stands tallest.
 */
#include "Corvane/hands/FeltChips.h"

#include <algorithm>

namespace corvane {

int FeltChips::threshold(Disc disc)
{
    switch (disc) {
    case Disc::black: return 100;
    case Disc::green: return 25;
    case Disc::red: return 5;
    case Disc::white: return 1;
    case Disc::blue: return 0;
    }
    return 0;
}

std::int64_t FeltChips::bigBlinds(std::int64_t amount, std::int64_t bigBlind)
{
    if (bigBlind <= 0)
        return amount;
    // Quotient and remainder, so that no amount up to the 64-bit limits overflows; the remainder
    // has the amount's sign and lies within the big blind.
    const std::int64_t whole = amount / bigBlind;
    const std::int64_t rest = amount % bigBlind;
    // Comparing with what is left of the big blind avoids doubling rest, which could overflow.
    // With a big blind of 100, 250 gives whole 2 and rest 50, and 50 >= 50 rounds to 3; -250 gives
    // -3 in the same way.
    if (rest >= 0)
        return rest >= bigBlind - rest ? whole + 1 : whole;
    return -rest >= bigBlind + rest ? whole - 1 : whole;
}

std::optional<FeltChips::Disc> FeltChips::discClass(std::int64_t amount, std::int64_t bigBlind)
{
    if (amount <= 0)
        return std::nullopt;
    const std::int64_t size = bigBlinds(amount, bigBlind);
    // A positive amount that rounds to zero: at a big blind of 100, 40 is blue while 50 rounds to
    // 1 and is white.
    if (bigBlind > 0 && size <= 0)
        return Disc::blue;
    for (Disc disc : {Disc::black, Disc::green, Disc::red})
        if (size >= threshold(disc))
            return disc;
    return Disc::white;
}

int FeltChips::discCount(std::int64_t amount, std::int64_t bigBlind)
{
    if (amount <= 0)
        return 0;
    const std::int64_t size = bigBlinds(amount, bigBlind);
    // One disc up to a big blind, then one more at each doubling: 2, 4, 8, 16, 32, 64.
    int count = 1;
    for (std::int64_t doubling = 2; doubling <= 64 && size >= doubling; doubling *= 2)
        ++count;
    return count;
}

FeltChips::DiscCounts FeltChips::discCounts(std::int64_t pot, const std::vector<std::int64_t>& bets,
                                            std::int64_t bigBlind)
{
    DiscCounts counts;
    counts.bets.reserve(bets.size());
    int largestBet = 0;
    for (std::int64_t bet : bets) {
        counts.bets.push_back(bet > 0 ? discCount(bet, bigBlind) : 0);
        largestBet = std::max(largestBet, counts.bets.back());
    }
    int cap = 7;
    if (pot > 0) {
        // Bets of 2 and 5 discs lift a pot of 3 to 6. With a bet of 7 the pot stops at 7 and the
        // loop below cuts that bet to 6.
        counts.pot = std::min(std::max(discCount(pot, bigBlind), largestBet + 1), 7);
        cap = counts.pot;
    }
    for (int& bet : counts.bets)
        bet = std::min(bet, cap - 1);
    return counts;
}

} // namespace corvane
