#pragma once

#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reader of GG Poker hand-history exports. Nothing here throws or keeps state: what does not fit
// the grammar gives an absent value, and parse() reports it as notes. Results of type string_view
// point into the text that was passed in.
namespace corvane {
class HHSeatIndex;
}

namespace corvane::HHParser {

// A seated player's name at the start of a line, and the text after its ": ".
struct PlayerSplit {
    std::string_view player;
    std::string_view rest;
};

// The cards of a show line and the description in its closing parentheses.
struct ShowResult {
    std::vector<std::string> cards;
    std::optional<std::string> note;
};

// Reads a whole export: the hands it could read, the number skipped, and the notes.
SessionParse parse(std::string_view text);
// Tells how far a long read has got, as the share of the text passed (0 to 1), and answers
// whether to go on.
using Steps = std::function<bool(double share)>;
// The same read, asking steps every few hundred hands; once steps answers false it stops, and
// what it answers holds only the hands read until then.
SessionParse parse(std::string_view text, const Steps& steps);

// Cuts at every line feed, dropping one carriage return that ends a line; empty lines stay,
// so the result always holds at least one line.
std::vector<std::string_view> lines(std::string_view text);

// An optional sign and one or more ASCII digits within 64 bits, nothing else.
std::optional<std::int64_t> parseDecimal(std::string_view text);

// A money amount with its commas removed: a decimal integer of chips, or "$" dollars with an
// optional one- or two-digit fraction, read as cents.
std::optional<std::int64_t> parseAmount(std::string_view text, HHMoneyUnit unit);

// "yyyy/MM/dd HH:mm:ss" in UTC after trimming spaces and tabs; real calendar dates only.
std::optional<std::chrono::sys_seconds> parseDate(std::string_view text);

// The space-separated texts of every closed bracket pair of the line, in line order.
std::vector<std::vector<std::string_view>> bracketGroups(std::string_view line);

// A line beginning "Seat " such as "Seat 3: Hero (1,500 in chips)".
std::optional<ParsedSeat> parseSeat(std::string_view line, HHMoneyUnit unit);

// "name collected amount from pot", for a seated name only.
std::optional<ParsedWinner> parseCollect(std::string_view line, std::span<const ParsedSeat> seats, HHMoneyUnit unit);

// The winner of a collect line whose player is known: rest is the text after "player collected ",
// an amount followed by " from " and the pot's name.
std::optional<ParsedWinner> parseCollected(std::string_view player, std::string_view rest, HHMoneyUnit unit);

// The longest seated name that begins the line followed by ": "; equal lengths keep seat order.
std::optional<PlayerSplit> splitPlayer(std::string_view line, std::span<const ParsedSeat> seats);
std::optional<PlayerSplit> splitPlayer(std::string_view line, const HHSeatIndex& seats);

// The rest of a player line such as "shows [Qs Qd] (three of a kind, Queens)".
std::optional<ShowResult> parseShow(std::string_view rest);

// The rest of a player line that posts, folds, checks, calls, bets or raises.
std::optional<ParsedAction> parseAction(std::string_view rest, HHStreet street, std::string_view player,
                                        HHMoneyUnit unit);

// The kept notes followed, when some were dropped, by "(+N more note(s) suppressed)".
std::vector<std::string> closeNotes(std::vector<std::string> notes, std::int64_t suppressed);

} // namespace corvane::HHParser
