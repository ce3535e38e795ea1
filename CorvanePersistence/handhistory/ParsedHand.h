#pragma once

#include "CorvaneCore/base/RawValueTable.h"
#include "CorvanePersistence/handhistory/HHEnums.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// A seated player of a hand; the name is the key that matches actions, shows and collects.
struct ParsedSeat {
    std::int64_t number = 0;
    std::string name;
    std::int64_t chips = 0; // the starting stack, in the hand's money unit (cents in cash games)

    bool operator==(const ParsedSeat&) const = default;
};

// One action line of a hand: a post, fold, check, call, bet or raise.
struct ParsedAction {
    enum class Kind : std::uint8_t { postAnte, postSmallBlind, postBigBlind, fold, check, call, bet, raise };

    HHStreet street = HHStreet::preflop;
    std::string player;
    Kind kind = Kind::fold;
    // The posted, called or bet amount; for a raise the total raised to. Absent for folds and checks.
    std::optional<std::int64_t> amount;
    bool isAllIn = false;

    bool operator==(const ParsedAction&) const = default;
};

inline constexpr auto actionKindTexts = rawValueTable<ParsedAction::Kind>("postAnte", "postSmallBlind", "postBigBlind",
                                                                          "fold", "check", "call", "bet", "raise");

constexpr std::string_view rawValue(ParsedAction::Kind kind)
{
    return actionKindTexts.text(kind);
}
constexpr std::optional<ParsedAction::Kind> actionKindFromRaw(std::string_view text)
{
    return actionKindTexts.find(text);
}

// Cards a player showed, with the export's description of the hand when it gives one.
struct ParsedShow {
    std::string player;
    std::vector<std::string> cards;
    std::optional<std::string> note;

    bool operator==(const ParsedShow&) const = default;
};

// One collect line: a player who collected an amount from a pot.
struct ParsedWinner {
    std::string player;
    std::int64_t amount = 0;

    bool operator==(const ParsedWinner&) const = default;
};

// A bet returned to its player because nobody called it.
struct ParsedUncalledBet {
    HHStreet street = HHStreet::preflop;
    std::string player;
    std::int64_t amount = 0;

    bool operator==(const ParsedUncalledBet&) const = default;
};

// One hand of a hand-history export. Cards are the export's card texts as written; every amount
// is a whole number in moneyUnit. The reader guarantees seats, two hero cards and seated players
// throughout; nothing here enforces it, so hand-built records may differ.
struct ParsedHand {
    std::string id;
    std::chrono::sys_seconds timestamp{};
    std::string gameTitle;
    HHGameKind gameKind = HHGameKind::cash;
    std::optional<std::int64_t> level;
    std::int64_t smallBlind = 0;
    std::int64_t bigBlind = 0;
    std::int64_t ante = 0;
    std::int64_t tableSize = 0;
    std::vector<ParsedSeat> seats;
    std::int64_t heroSeat = 0;
    std::vector<std::string> heroCards;
    std::vector<ParsedAction> actions;
    std::vector<std::string> flop;
    std::optional<std::string> turn;
    std::optional<std::string> river;
    std::vector<ParsedShow> shows;
    std::int64_t totalPot = 0;
    std::optional<std::int64_t> buttonSeat;
    std::vector<ParsedWinner> winners;
    std::vector<ParsedUncalledBet> uncalledBets;
    std::string tableID;
    HHMoneyUnit moneyUnit = HHMoneyUnit::cents;
    std::string tournamentNumber;

    // The flop, then the turn and the river where present; built on each call.
    std::vector<std::string> board() const
    {
        std::vector<std::string> cards = flop;
        if (turn)
            cards.push_back(*turn);
        if (river)
            cards.push_back(*river);
        return cards;
    }

    bool operator==(const ParsedHand&) const = default;
};

} // namespace corvane

template<>
struct std::hash<corvane::ParsedAction::Kind> : corvane::RawValueHash<corvane::ParsedAction::Kind> {
};
