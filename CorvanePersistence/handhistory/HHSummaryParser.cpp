/*
 * Reads a tournament summary in one pass over its lines. parse first asks isSummary, which checks
 * the header and rules out hand histories, then matches each later line against known openings or
 * endings and fills the field it belongs to. Amounts go through HHParser in cents. Unreadable
 * numbers become 0, whereas a bad header or start time makes the whole result absent.
 */
#include "CorvanePersistence/handhistory/HHSummaryParser.h"

#include "CorvaneCore/base/NumericCharacters.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHText.h"

#include <algorithm>
#include <span>
#include <vector>

namespace corvane::HHSummaryParser {

namespace {

constexpr std::string_view summaryTournamentPrefix = "Tournament #";

std::int64_t cents(std::string_view text)
{
    return HHParser::parseAmount(text, HHMoneyUnit::cents).value_or(0);
}

// Pieces count by position as prize, rake and bounty: "$4.60+$0.40" gives 460, 40 and 0. Padding
// to three makes the fixed indexes valid, and pieces past the third are ignored.
void readBuyIn(std::string_view rest, ParsedTournamentSummary& summary)
{
    std::vector<std::int64_t> pieces;
    for (const std::string_view piece : HHText::split(rest, "+"))
        if (!piece.empty())
            pieces.push_back(cents(piece));
    pieces.resize(std::max<std::size_t>(pieces.size(), 3), 0);
    summary.buyInPrizeCents = pieces[0];
    summary.buyInRakeCents = pieces[1];
    summary.buyInBountyCents = pieces[2];
}

// parseDecimal refuses commas, so they are removed first: "1,234" gives 1234.
std::int64_t readEntries(std::string_view count)
{
    std::string plain;
    for (const char c : count)
        if (c != ',')
            plain.push_back(c);
    return HHParser::parseDecimal(plain).value_or(0);
}

} // namespace

std::optional<std::pair<std::string, std::string>> parseHeader(std::string_view line)
{
    if (!line.starts_with(summaryTournamentPrefix))
        return std::nullopt;
    const std::vector<std::string_view> pieces = HHText::split(line, ", ");
    if (pieces.size() < 3)
        return std::nullopt;
    const std::string_view number = pieces.front().substr(summaryTournamentPrefix.size());
    if (number.empty() || !isAllNumeric(number))
        return std::nullopt;
    // The name may contain the separator, so everything between the first and last piece is joined
    // again: "Tournament #12, Big, Fast, Hold'em" gives "Big, Fast". The minimum of three pieces
    // leaves at least one for the name.
    std::string name = HHText::join(std::span(pieces).subspan(1, pieces.size() - 2), ", ");
    if (name.empty())
        return std::nullopt;
    return std::pair{std::string(number), std::move(name)};
}

bool isSummary(std::string_view text)
{
    const std::vector<std::string_view> lines = HHParser::lines(text);
    return parseHeader(lines.front()) &&
           std::ranges::none_of(lines, [](std::string_view line) { return line.starts_with("Poker Hand #"); });
}

std::optional<ParsedTournamentSummary> parse(std::string_view text)
{
    if (!isSummary(text))
        return std::nullopt;
    const std::vector<std::string_view> lines = HHParser::lines(text);
    // Used below without a test, because isSummary has already parsed this same line successfully.
    auto header = parseHeader(lines.front());
    ParsedTournamentSummary summary;
    summary.tournamentNumber = std::move(header->first);
    summary.name = std::move(header->second);
    std::optional<std::chrono::sys_seconds> startedAt;

    constexpr std::string_view buyIn = "Buy-in: ";
    constexpr std::string_view players = " Players";
    constexpr std::string_view prizePool = "Total Prize Pool: ";
    constexpr std::string_view started = "Tournament started ";
    constexpr std::string_view hero = " : Hero, $";
    // A line goes to the first branch that matches, and when a kind of line repeats, the later one
    // overwrites the earlier.
    for (const std::string_view line : std::span(lines).subspan(1)) {
        if (line.starts_with(buyIn)) {
            readBuyIn(line.substr(buyIn.size()), summary);
        } else if (line.ends_with(players)) {
            summary.entries = readEntries(line.substr(0, line.size() - players.size()));
        } else if (line.starts_with(prizePool)) {
            summary.prizePoolCents = cents(line.substr(prizePool.size()));
        } else if (line.starts_with(started)) {
            startedAt = HHParser::parseDate(line.substr(started.size()));
        } else if (const std::size_t at = line.find(hero); at != std::string_view::npos) {
            const std::string_view place = line.substr(0, at);
            summary.heroFinish = HHParser::parseDecimal(place.substr(0, numericPrefixLength(place))).value_or(0);
            // The search text ends in "$", and stepping back one character keeps that sign, which
            // the cents reader requires: "$25.50" gives 2550.
            summary.heroPayoutCents = cents(line.substr(at + hero.size() - 1));
        }
    }
    if (!startedAt)
        return std::nullopt;
    summary.startedAt = *startedAt;
    return summary;
}

} // namespace corvane::HHSummaryParser
