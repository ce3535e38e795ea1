#pragma once

#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Parsed hands built in the tests, a field at a time.
namespace corvane::importtest {

inline std::chrono::sys_seconds importTestTime(int year, unsigned month, unsigned day, int hour, int minute)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)) + hours(hour) +
           minutes(minute);
}

// A tournament hand of Hero on seat 1 and the villains on seats 2, 3, ... with 1,000 chips
// each, the button on seat 1, blinds 10/20, and the given board.
inline ParsedHand importTestHand(std::string id, std::vector<std::string> board = {},
                                 std::vector<std::string> villains = {"Ann"})
{
    ParsedHand hand;
    hand.id = std::move(id);
    hand.timestamp = importTestTime(2024, 3, 5, 23, 30);
    hand.gameTitle = "Night Owl Deep $15";
    hand.gameKind = HHGameKind::tournament;
    hand.moneyUnit = HHMoneyUnit::chips;
    hand.smallBlind = 10;
    hand.bigBlind = 20;
    hand.seats.push_back({1, "Hero", 1000});
    std::int64_t seat = 2;
    for (std::string& name : villains)
        hand.seats.push_back({seat++, std::move(name), 1000});
    hand.heroSeat = 1;
    hand.buttonSeat = 1;
    hand.heroCards = {"As", "Kd"};
    for (std::size_t i = 0; i < board.size() && i < 3; ++i)
        hand.flop.push_back(board[i]);
    if (board.size() > 3)
        hand.turn = board[3];
    if (board.size() > 4)
        hand.river = board[4];
    hand.totalPot = 60;
    return hand;
}

inline ParsedAction importTestAction(HHStreet street, std::string player, ParsedAction::Kind kind,
                                     std::optional<std::int64_t> amount = std::nullopt, bool allIn = false)
{
    return {street, std::move(player), kind, amount, allIn};
}

} // namespace corvane::importtest
