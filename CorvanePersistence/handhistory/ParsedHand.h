#pragma once

#include "CorvanePersistence/handhistory/HHGameKind.h"
#include "CorvanePersistence/handhistory/HHMoneyUnit.h"
#include "CorvanePersistence/handhistory/ParsedAction.h"
#include "CorvanePersistence/handhistory/ParsedSeat.h"
#include "CorvanePersistence/handhistory/ParsedShow.h"
#include "CorvanePersistence/handhistory/ParsedUncalledBet.h"
#include "CorvanePersistence/handhistory/ParsedWinner.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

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
