// The export level of HHParser: cutting an export into hands and reading each hand's lines.
#include "CorvaneCore/base/NumericCharacters.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/handhistory/HHHeader.h"
#include "CorvanePersistence/handhistory/HHNoteLog.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/handhistory/HHSeatIndex.h"
#include "CorvanePersistence/handhistory/HHText.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace corvane::HHParser {

namespace {

constexpr std::string_view exportHandPrefix = "Poker Hand #";
// Windows editors that save an export again put one before the first hand.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view collected = " collected ";
// Hands read between two questions to a long read's steps.
constexpr std::size_t handsPerStep = 256;

// What one hand's lines have set so far.
struct HandState {
    HHStreet street = HHStreet::preflop;
    bool afterShowdown = false;
    bool reachedSummary = false;
    std::optional<std::string> heroName;
    HHSeatIndex seatNames;
    // The runs, after the first, of a hand dealt more than once ("SECOND", "THIRD"), in the
    // order their street lines came.
    std::vector<std::string_view> runsNotKept;
    ParsedHand hand;
};

// Tables that deal an all-in hand more than once write each run's streets and showdown under an
// ordinal: "*** FIRST FLOP *** [...]", "*** SECOND RIVER *** ...", "*** FIRST SHOWDOWN ***".
constexpr std::string_view runOrdinals[] = {"FIRST", "SECOND", "THIRD", "FOURTH"};

struct RunMarker {
    std::string_view ordinal;
    std::string_view section; // "FLOP *** [...]", "SHOWDOWN ***", ...
};

std::optional<RunMarker> runMarker(std::string_view line)
{
    const std::string_view rest = line.substr(4);
    for (const std::string_view ordinal : runOrdinals) {
        if (!rest.starts_with(ordinal) || rest.substr(ordinal.size()).substr(0, 1) != " ")
            continue;
        const std::string_view section = rest.substr(ordinal.size() + 1);
        for (const std::string_view known : {"FLOP *** ", "TURN *** ", "RIVER *** ", "SHOWDOWN ***"})
            if (section.starts_with(known))
                return RunMarker{ordinal, section};
    }
    return std::nullopt;
}

// The summary's lines of a hand dealt more than once: "Hand was run two times" and each run's
// "FIRST Board [...]". Like "Board [", they add nothing the street lines did not give.
bool isRunSummaryLine(std::string_view line)
{
    if (line.starts_with("Hand was run "))
        return true;
    return std::ranges::any_of(runOrdinals, [&](std::string_view ordinal) {
        return line.starts_with(ordinal) && line.substr(ordinal.size()).starts_with(" Board [");
    });
}

std::optional<std::string> firstCardOfLastGroup(std::string_view line)
{
    const auto groups = bracketGroups(line);
    if (groups.empty() || groups.back().empty())
        return std::nullopt;
    return std::string(groups.back().front());
}

// The cards of a group that closes the text, such as "Hero [Ah Kd]", and the text before it.
struct ClosingCards {
    std::string_view before;
    std::vector<std::string_view> cards;
};

std::optional<ClosingCards> closingCards(std::string_view text)
{
    const std::size_t open = text.rfind('[');
    if (open == std::string_view::npos || text.find(']', open) != text.size() - 1)
        return std::nullopt;
    auto groups = bracketGroups(text.substr(open));
    if (groups.front().empty())
        return std::nullopt;
    for (const std::string_view card : groups.front())
        if (!Card::from(card))
            return std::nullopt;
    return ClosingCards{text.substr(0, open), std::move(groups.front())};
}

void readSection(std::string_view line, std::string_view id, HandState& state, HHNoteLog& log)
{
    if (const auto run = runMarker(line)) {
        // The first run is the hand's board, and every run's showdown leads to its collect lines.
        if (run->ordinal == runOrdinals[0] || run->section.starts_with("SHOWDOWN ***")) {
            readSection("*** " + std::string(run->section), id, state, log);
        } else if (std::ranges::find(state.runsNotKept, run->ordinal) == state.runsNotKept.end()) {
            state.runsNotKept.push_back(run->ordinal);
        }
        return;
    }
    if (line.starts_with("*** HOLE CARDS ***"))
        return;
    if (line.starts_with("*** FLOP *** ")) {
        const auto groups = bracketGroups(line);
        state.hand.flop.clear();
        if (!groups.empty())
            state.hand.flop.assign(groups.back().begin(), groups.back().end());
        state.street = HHStreet::flop;
    } else if (line.starts_with("*** TURN *** ")) {
        state.hand.turn = firstCardOfLastGroup(line);
        state.street = HHStreet::turn;
    } else if (line.starts_with("*** RIVER *** ")) {
        state.hand.river = firstCardOfLastGroup(line);
        state.street = HHStreet::river;
    } else if (line.starts_with("*** SHOWDOWN ***")) {
        state.afterShowdown = true;
    } else if (line.starts_with("*** SUMMARY ***")) {
        state.afterShowdown = true;
        state.reachedSummary = true;
    } else {
        log.add({"hand ", HHNoteLog::quote(id), ": unrecognized section skipped: ", HHNoteLog::quote(line)});
    }
}

// The table ID, table size and button are read independently; what does not read stays as it was.
void readTableLine(std::string_view line, ParsedHand& hand)
{
    constexpr std::string_view tablePrefix = "Table '";
    if (const std::size_t quote = line.find('\'', tablePrefix.size()); quote != std::string_view::npos)
        hand.tableID = line.substr(tablePrefix.size(), quote - tablePrefix.size());

    if (const std::size_t max = line.find("-max"); max != std::string_view::npos) {
        const std::string_view before = line.substr(0, max);
        const std::size_t end = before.find_last_not_of(' ');
        if (end != std::string_view::npos) {
            const std::size_t space = before.rfind(' ', end);
            const std::size_t start = space == std::string_view::npos ? 0 : space + 1;
            if (const auto size = parseDecimal(before.substr(start, end + 1 - start)))
                hand.tableSize = *size;
        }
    }

    constexpr std::string_view buttonPrefix = "Seat #";
    if (const std::size_t seat = line.find(buttonPrefix); seat != std::string_view::npos) {
        const std::string_view after = line.substr(seat + buttonPrefix.size());
        hand.buttonSeat = parseDecimal(after.substr(0, numericPrefixLength(after)));
    }
}

void readUncalledBet(std::string_view line, HandState& state)
{
    constexpr std::string_view prefix = "Uncalled bet (";
    const std::size_t close = line.find(')');
    if (close == std::string_view::npos)
        return;
    const auto amount = parseAmount(line.substr(prefix.size(), close - prefix.size()), state.hand.moneyUnit);
    constexpr std::string_view returned = " returned to ";
    const std::size_t at = line.find(returned);
    if (!amount || at == std::string_view::npos)
        return;
    const std::string_view player = line.substr(at + returned.size());
    if (!state.seatNames.contains(player))
        return;
    state.hand.uncalledBets.push_back({state.street, std::string(player), *amount});
}

// "Dealt to " and a name: the hero's line when cards close it. The name is matched against the
// seats first, longest first, so a player named "[AA] King" or "Bo [Ah]" is not read as cards.
void readDealtLine(std::string_view line, HandState& state)
{
    const std::string_view rest = HHText::trimBlanks(line.substr(9));
    if (state.seatNames.contains(rest))
        return;
    auto cards = closingCards(rest);
    if (!cards)
        return;
    // An unseated name still replaces the hero; the hand is then skipped for its hero cards.
    state.heroName = std::string(HHText::trimBlanks(cards->before));
    state.hand.heroCards.assign(cards->cards.begin(), cards->cards.end());
}

// A line that begins with a seated name: the longest such name decides whether it is a collect
// line ("dr: who collected 10 from pot") or an action, show or muck line ("dr: folds").
void readPlayerLine(std::string_view line, std::string_view id, HandState& state, HHNoteLog& log)
{
    const auto winner = state.seatNames.longestPrefix(line, collected);
    const auto split = splitPlayer(line, state.seatNames);
    if (winner && (!split || winner->size() > split->player.size())) {
        // An unreadable amount drops the line without a note, as for every collect line.
        if (auto won = parseCollected(*winner, line.substr(winner->size() + collected.size()), state.hand.moneyUnit))
            state.hand.winners.push_back(std::move(*won));
        return;
    }
    if (!split) {
        // A collect line that names no seated player is dropped without a note.
        if (line.find(collected) == std::string_view::npos || line.find(": ") != std::string_view::npos)
            log.add({"hand ", HHNoteLog::quote(id), ": unknown line skipped: ", HHNoteLog::quote(line)});
        return;
    }
    if (auto show = parseShow(split->rest)) {
        state.hand.shows.push_back({std::string(split->player), std::move(show->cards), std::move(show->note)});
    } else if (split->rest.starts_with("doesn't show") || split->rest.starts_with("mucks")) {
        log.add({"hand ", HHNoteLog::quote(id), ": muck skipped: ", HHNoteLog::quote(line)});
    } else if (auto action = parseAction(split->rest, state.street, split->player, state.hand.moneyUnit)) {
        state.hand.actions.push_back(std::move(*action));
    } else {
        log.add({"hand ", HHNoteLog::quote(id), ": unknown line skipped: ", HHNoteLog::quote(line)});
    }
}

void readLine(std::string_view line, std::string_view id, HandState& state, HHNoteLog& log)
{
    ParsedHand& hand = state.hand;
    if (line.starts_with("*** ")) {
        readSection(line, id, state, log);
        return;
    }
    if (line.starts_with("Table '")) {
        readTableLine(line, hand);
        return;
    }
    if (!state.afterShowdown && line.starts_with("Seat ") && line.ends_with(" in chips)")) {
        if (auto seat = parseSeat(line, hand.moneyUnit)) {
            state.seatNames.add(seat->name);
            hand.seats.push_back(std::move(*seat));
            return;
        }
    }
    if (line.starts_with("Dealt to ")) {
        readDealtLine(line, state);
        return;
    }
    if (line.starts_with("Total pot ")) {
        const std::string_view after = line.substr(10);
        hand.totalPot = parseAmount(after.substr(0, after.find(' ')), hand.moneyUnit).value_or(0);
        return;
    }
    if (line.starts_with("Uncalled bet (")) {
        readUncalledBet(line, state);
        return;
    }
    if (line.starts_with("Board [") || isRunSummaryLine(line) || (state.afterShowdown && line.starts_with("Seat ")))
        return;
    readPlayerLine(line, id, state, log);
}

std::optional<ParsedHand> parseHand(std::span<const std::string_view> lines, HHNoteLog& log)
{
    const auto header = parseHeader(lines.front());
    if (!header) {
        log.add({"malformed hand skipped (unparseable header): ", HHNoteLog::quote(lines.front())});
        return std::nullopt;
    }
    HandState state;
    state.hand.moneyUnit = header->moneyUnit;
    for (const std::string_view line : lines.subspan(1))
        if (!line.empty())
            readLine(line, header->id, state, log);
    if (!state.runsNotKept.empty())
        log.add({"hand ", HHNoteLog::quote(header->id), ": run more than once; the first run's board is kept, the ",
                 HHText::join(state.runsNotKept, ", "), " run(s) skipped"});

    ParsedHand& hand = state.hand;
    // A file cut off mid-hand: what was read has no pot and no winners, so none of it is kept.
    if (!state.reachedSummary) {
        log.add({"Hand ", HHNoteLog::quote(header->id), ": the hand ends early (no summary), skipped"});
        return std::nullopt;
    }
    if (hand.seats.empty()) {
        log.add({"hand ", HHNoteLog::quote(header->id), ": malformed hand skipped (no seats)"});
        return std::nullopt;
    }
    const auto heroSeat = std::ranges::find_if(
        hand.seats, [&](const ParsedSeat& seat) { return state.heroName && seat.name == *state.heroName; });
    if (hand.heroCards.size() != 2 || heroSeat == hand.seats.end()) {
        log.add({"hand ", HHNoteLog::quote(header->id), ": malformed hand skipped (no hero cards)"});
        return std::nullopt;
    }
    hand.heroSeat = heroSeat->number;
    hand.id = header->id;
    hand.timestamp = header->timestamp;
    hand.gameTitle = header->title;
    hand.gameKind = header->kind;
    hand.level = header->level;
    hand.smallBlind = header->smallBlind;
    hand.bigBlind = header->bigBlind;
    hand.ante = header->ante;
    hand.tournamentNumber = header->tournamentNumber;
    return std::move(hand);
}

// Whether a hand's lines are of a game other than hold'em: Omaha or short deck by its header,
// or more than two cards dealt to a player.
bool isOtherGame(std::span<const std::string_view> lines)
{
    std::string header(lines.front());
    std::ranges::transform(header, header.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const std::string_view game : {"omaha", "short deck", "shortdeck", "6+"})
        if (header.find(game) != std::string::npos)
            return true;
    return std::ranges::any_of(lines.subspan(1), [](std::string_view line) {
        if (!line.starts_with("Dealt to "))
            return false;
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return false;
        return HHText::split(HHText::trimBlanks(line.substr(open + 1, close - open - 1)), " ").size() > 2;
    });
}

void notePreamble(std::span<const std::string_view> preamble, HHNoteLog& log)
{
    if (std::ranges::any_of(preamble, [](std::string_view line) { return !line.empty(); }))
        log.add({"preamble before the first hand skipped (", std::to_string(preamble.size()), " line(s))"});
}

} // namespace

SessionParse parse(std::string_view text)
{
    return parse(text, Steps());
}

SessionParse parse(std::string_view text, const Steps& steps)
{
    if (text.starts_with(byteOrderMark))
        text.remove_prefix(byteOrderMark.size());
    const std::vector<std::string_view> all = lines(text);
    const std::span<const std::string_view> allLines = all;
    SessionParse session;
    HHNoteLog log;
    const auto readHand = [&](std::span<const std::string_view> handLines) {
        if (auto hand = parseHand(handLines, log)) {
            session.hands.push_back(std::move(*hand));
        } else {
            ++session.skippedHands;
            if (isOtherGame(handLines))
                ++session.otherGames;
        }
    };

    std::size_t groupStart = 0;
    bool handOpen = false;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < allLines.size(); ++i) {
        if (!allLines[i].starts_with(exportHandPrefix))
            continue;
        const auto group = allLines.subspan(groupStart, i - groupStart);
        if (handOpen)
            readHand(group);
        else
            notePreamble(group, log);
        groupStart = i;
        handOpen = true;
        if (steps && ++groups % handsPerStep == 0 && !steps(double(i) / double(allLines.size()))) {
            session.notes = std::move(log).close();
            return session;
        }
    }
    if (handOpen)
        readHand(allLines.subspan(groupStart));
    else
        notePreamble(allLines, log);

    session.notes = std::move(log).close();
    return session;
}

} // namespace corvane::HHParser
