#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace corvane {

// One tournament summary of the export: money in cents, every unread number 0.
struct ParsedTournamentSummary {
    std::string tournamentNumber;
    std::string name;
    std::int64_t buyInPrizeCents = 0;
    std::int64_t buyInRakeCents = 0;
    std::int64_t buyInBountyCents = 0;
    std::int64_t entries = 0;
    std::int64_t prizePoolCents = 0;
    std::chrono::sys_seconds startedAt{};
    std::int64_t heroFinish = 0; // 0 when no line names Hero
    std::int64_t heroPayoutCents = 0;

    bool operator==(const ParsedTournamentSummary&) const = default;
};

} // namespace corvane
