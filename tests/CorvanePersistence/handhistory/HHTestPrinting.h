/*
 * Lets GoogleTest print the parsed records field by field when a comparison fails. GoogleTest
 * finds each PrintTo through the namespace of its argument, so these functions must stay in the
 * same namespace as the records. The stream operators serve the PrintTo bodies, which write
 * optional values and lists of text with them.
 */
#pragma once

#include "CorvanePersistence/handhistory/ParsedTournamentSummary.h"
#include "CorvanePersistence/handhistory/SessionParse.h"

#include <ostream>

// Readable failure output for the parsed records.
namespace corvane {

// An absent amount prints as none, so it can be told from 0.
inline std::ostream& operator<<(std::ostream& out, const std::optional<std::int64_t>& value)
{
    return value ? out << *value : out << "none";
}

inline std::ostream& operator<<(std::ostream& out, const std::optional<std::string>& value)
{
    // The quotes set an empty text apart from an absent one.
    return value ? out << '"' << *value << '"' : out << "none";
}

// Entries are separated by single spaces, and an empty list prints as [].
inline std::ostream& operator<<(std::ostream& out, const std::vector<std::string>& texts)
{
    out << '[';
    for (std::size_t i = 0; i < texts.size(); ++i)
        out << (i ? " " : "") << texts[i];
    return out << ']';
}

// Times print as a raw count since the epoch, enough to see a difference of one second. Seats,
// actions, shows, winners and uncalled bets each get a line of their own, even when empty.
inline void PrintTo(const ParsedHand& h, std::ostream* out)
{
    *out << "hand " << h.id << " @" << h.timestamp.time_since_epoch().count() << " \"" << h.gameTitle << "\" "
         << rawValue(h.gameKind) << " level " << h.level << " blinds " << h.smallBlind << '/' << h.bigBlind << " ante "
         << h.ante << " size " << h.tableSize << " hero " << h.heroSeat << ' ' << h.heroCards << " board " << h.board()
         << " pot " << h.totalPot << " button " << h.buttonSeat << " table \"" << h.tableID << "\" "
         << rawValue(h.moneyUnit) << " #" << h.tournamentNumber << "\n  seats:";
    for (const ParsedSeat& s : h.seats)
        *out << ' ' << s.number << ':' << s.name << '(' << s.chips << ')';
    *out << "\n  actions:";
    for (const ParsedAction& a : h.actions)
        *out << ' ' << rawValue(a.street) << '/' << a.player << '/' << rawValue(a.kind) << '/' << a.amount
             << (a.isAllIn ? "/all-in" : "");
    *out << "\n  shows:";
    for (const ParsedShow& s : h.shows)
        *out << ' ' << s.player << s.cards << s.note;
    *out << "\n  winners:";
    for (const ParsedWinner& w : h.winners)
        *out << ' ' << w.player << '=' << w.amount;
    *out << "\n  uncalled:";
    for (const ParsedUncalledBet& u : h.uncalledBets)
        *out << ' ' << rawValue(u.street) << '/' << u.player << '=' << u.amount;
    *out << '\n';
}

// Must come after the ParsedHand overload, which it calls for each hand.
inline void PrintTo(const SessionParse& s, std::ostream* out)
{
    *out << s.hands.size() << " hands, " << s.skippedHands << " skipped, notes:";
    for (const std::string& note : s.notes)
        *out << "\n  " << note;
    for (const ParsedHand& hand : s.hands) {
        *out << '\n';
        PrintTo(hand, out);
    }
}

// Amounts print in cents as stored, so a payout of $5 appears as 500.
inline void PrintTo(const ParsedTournamentSummary& s, std::ostream* out)
{
    *out << '#' << s.tournamentNumber << " \"" << s.name << "\" buy-in " << s.buyInPrizeCents << '+' << s.buyInRakeCents
         << '+' << s.buyInBountyCents << " entries " << s.entries << " pool " << s.prizePoolCents << " @"
         << s.startedAt.time_since_epoch().count() << " finish " << s.heroFinish << " payout " << s.heroPayoutCents;
}

} // namespace corvane
