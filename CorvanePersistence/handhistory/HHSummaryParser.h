#pragma once

#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Reader of GG Poker tournament summaries. It never throws and writes no notes: a text gives a
// record or nothing, and what a line does not say stays 0.
namespace corvane::HHSummaryParser {

// True when the first line is a summary header and no line opens a hand ("Poker Hand #").
bool isSummary(std::string_view text);

// The summary, or nothing when the text is no summary or has no readable start time.
std::optional<ParsedTournamentSummary> parse(std::string_view text);

// "Tournament #number, name, game": the number and the name.
std::optional<std::pair<std::string, std::string>> parseHeader(std::string_view line);

} // namespace corvane::HHSummaryParser
