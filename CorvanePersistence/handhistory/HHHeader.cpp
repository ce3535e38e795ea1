#include "CorvanePersistence/handhistory/HHHeader.h"

#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHText.h"

#include <vector>

namespace corvane::HHParser {

namespace {

constexpr std::string_view handPrefix = "Poker Hand #";
constexpr std::string_view tournamentPrefix = "Tournament #";

} // namespace

std::optional<Header> parseHeader(std::string_view line)
{
    if (!line.starts_with(handPrefix))
        return std::nullopt;
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view id = line.substr(handPrefix.size(), colon - handPrefix.size());
    if (id.empty())
        return std::nullopt;
    const std::string_view rest = line.substr(colon + 2);
    const std::vector<std::string_view> parts = HHText::split(rest, " - ");
    if (parts.size() < 2)
        return std::nullopt;
    const auto timestamp = parseDate(parts.back());
    if (!timestamp)
        return std::nullopt;
    // The head runs up to the last " - ", so a title holding " - " survives.
    const std::string_view head = rest.substr(0, rest.size() - parts.back().size() - 3);
    if (head.starts_with(tournamentPrefix)) {
        if (parts.size() == 2)
            return std::nullopt;
        return parseTournamentHeader(id, *timestamp, parts);
    }
    return parseCashHeader(id, *timestamp, head);
}

std::optional<Header> parseCashHeader(std::string_view id, std::chrono::sys_seconds timestamp, std::string_view text)
{
    if (!text.ends_with(')'))
        return std::nullopt;
    const std::size_t open = text.rfind(" (");
    if (open == std::string_view::npos || open == 0)
        return std::nullopt;
    const std::string_view title = text.substr(0, open);
    const std::string_view stakes = text.substr(open + 2, text.size() - open - 3);
    const std::size_t slash = stakes.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto smallBlind = parseAmount(stakes.substr(0, slash), HHMoneyUnit::cents);
    const auto bigBlind = parseAmount(stakes.substr(slash + 1), HHMoneyUnit::cents);
    if (!smallBlind || !bigBlind)
        return std::nullopt;
    Header header;
    header.id = id;
    header.timestamp = timestamp;
    header.title = std::string(title) + " " + std::string(stakes);
    header.kind = HHGameKind::cash;
    header.smallBlind = *smallBlind;
    header.bigBlind = *bigBlind;
    header.moneyUnit = HHMoneyUnit::cents;
    return header;
}

std::optional<Header> parseTournamentHeader(std::string_view id, std::chrono::sys_seconds timestamp,
                                            std::span<const std::string_view> parts)
{
    if (parts.size() < 3)
        return std::nullopt;
    const std::string_view levelPart = parts[parts.size() - 2];
    const std::string tournamentHead = HHText::join(parts.first(parts.size() - 2), " - ");
    const std::size_t comma = tournamentHead.find(", ");
    if (comma == std::string::npos || !std::string_view(tournamentHead).starts_with(tournamentPrefix))
        return std::nullopt;
    const std::string_view head = tournamentHead;
    const std::string_view number = head.substr(tournamentPrefix.size(), comma - tournamentPrefix.size());
    const std::string_view name = head.substr(comma + 2);
    const std::size_t game = name.rfind(" Hold'em");
    const std::string_view title = game == std::string_view::npos ? name : name.substr(0, game);

    const std::size_t open = levelPart.find('(');
    if (!levelPart.starts_with("Level") || open == std::string_view::npos || !levelPart.ends_with(')'))
        return std::nullopt;
    // The 2020 client writes "Level2 (60/120)", later ones "Level2(60/120)": the number reads
    // without the spaces around it.
    const auto level = parseDecimal(HHText::trimBlanks(levelPart.substr(5, open - 5)));
    if (!level)
        return std::nullopt;
    const std::string_view blinds = levelPart.substr(open + 1, levelPart.size() - open - 2);
    const std::size_t slash = blinds.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto smallBlind = parseAmount(blinds.substr(0, slash), HHMoneyUnit::chips);
    if (!smallBlind)
        return std::nullopt;
    const std::string_view afterSlash = blinds.substr(slash + 1);
    const std::size_t anteOpen = afterSlash.find('(');
    const auto bigBlind = parseAmount(afterSlash.substr(0, anteOpen), HHMoneyUnit::chips);
    if (!bigBlind)
        return std::nullopt;
    std::int64_t ante = 0;
    if (anteOpen != std::string_view::npos) {
        const std::string_view anteText = afterSlash.substr(anteOpen + 1);
        ante = parseAmount(anteText.substr(0, anteText.find(')')), HHMoneyUnit::chips).value_or(0);
    }

    Header header;
    header.id = id;
    header.timestamp = timestamp;
    header.title = title;
    header.kind = HHGameKind::tournament;
    header.level = level;
    header.smallBlind = *smallBlind;
    header.bigBlind = *bigBlind;
    header.ante = ante;
    header.moneyUnit = HHMoneyUnit::chips;
    header.tournamentNumber = number;
    return header;
}

} // namespace corvane::HHParser
