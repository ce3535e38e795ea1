#pragma once

#include "CorvanePersistence/handhistory/HHEnums.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The first line of a hand, as the export reader sees it. Used inside the reader; declared here
// so that the header forms can be checked line by line.
namespace corvane::HHParser {

struct Header {
    std::string id;
    std::chrono::sys_seconds timestamp{};
    std::string title;
    HHGameKind kind = HHGameKind::cash;
    std::optional<std::int64_t> level;
    std::int64_t smallBlind = 0;
    std::int64_t bigBlind = 0;
    std::int64_t ante = 0;
    HHMoneyUnit moneyUnit = HHMoneyUnit::cents;
    std::string tournamentNumber;

    bool operator==(const Header&) const = default;
};

// "Poker Hand #id: head - date", the head in the cash or the tournament form.
std::optional<Header> parseHeader(std::string_view line);

// "title (small/big)", stakes in dollars read as cents.
std::optional<Header> parseCashHeader(std::string_view id, std::chrono::sys_seconds timestamp, std::string_view text);

// "Tournament #number, name - Level<n>(small/big(ante))" as parts cut at " - ", the date last.
std::optional<Header> parseTournamentHeader(std::string_view id, std::chrono::sys_seconds timestamp,
                                            std::span<const std::string_view> parts);

} // namespace corvane::HHParser
