/*
 * Holds the input text that hand-history tests feed to the parser: one plain session, one export
 * with awkward names and a cut-off end, and a function that multiplies the session into a longer
 * text. Both exports are views of string literals, which live for the whole program, so pieces cut
 * from them stay valid. repeatedExport splits the session at its hand headers, puts a round number
 * before each id and returns a string of its own. The tests spell out amounts, names and hand
 * positions from these texts, so a change here needs the matching change there.
 */
#pragma once

#include <string>
#include <string_view>

// A hand-history export in the GG Poker format, written for the tests: cash hands with an uncalled
// bet, a showdown and a split pot, tournament hands with antes and an all-in with side pots, and
// two hands the reader must skip (four hole cards, a header without a readable date).
namespace corvane::hhfixture {

// The amounts add up. In the side-pot hand cc33 puts in 2,800, bb22 5,850 and aa11 12,140, antes
// included, so the main pot is 4 x 2,800 = 11,200, side pot-1 is 3 x 3,050 = 9,150 and side pot-2
// is 2 x 6,290 = 12,580. The literal is raw: line breaks and the blank at the end of "Dealt to
// 5f7a2b " are data, and a comment placed inside would become input. The text must open with a
// hand header, since repeatedExport cuts its first hand from position 0.
inline constexpr std::string_view sessionExport =
    R"(Poker Hand #RC1000000001: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:07:03
Table 'RushAndCash12345' 6-max Seat #1 is the button
Seat 1: 5f7a2b ($5.00 in chips)
Seat 2: Hero ($5.12 in chips)
Seat 3: c1d2e3 ($6.40 in chips)
Hero: posts small blind $0.02
c1d2e3: posts big blind $0.05
*** HOLE CARDS ***
Dealt to 5f7a2b 
Dealt to Hero [Ah Kd]
Dealt to c1d2e3 
5f7a2b: folds
Hero: raises $0.10 to $0.15
c1d2e3: calls $0.10
*** FLOP *** [2c 7d Qh]
Hero: bets $0.20
c1d2e3: folds
Uncalled bet ($0.20) returned to Hero
*** SHOWDOWN ***
Hero collected $0.29 from pot
Hero: doesn't show hand
*** SUMMARY ***
Total pot $0.30 | Rake $0.01 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Board [2c 7d Qh]
Seat 1: 5f7a2b (button) folded before Flop
Seat 2: Hero (small blind) won ($0.29)
Seat 3: c1d2e3 (big blind) folded on the Flop


Poker Hand #TM2000000001: Tournament #98765432, Zodiac Dragon's Tail $1.50 Hold'em No Limit - Level9(150/300(50)) - 2024/02/10 19:00:15
Table '12' 8-max Seat #3 is the button
Seat 1: aa11 (12,340 in chips)
Seat 3: bb22 (8,000 in chips)
Seat 5: Hero (25,500 in chips)
Seat 8: cc33 (3,150 in chips)
aa11: posts the ante 50
bb22: posts the ante 50
Hero: posts the ante 50
cc33: posts the ante 50
Hero: posts small blind 150
cc33: posts big blind 300
*** HOLE CARDS ***
Dealt to aa11 
Dealt to bb22 
Dealt to Hero [Tc Th]
Dealt to cc33 
aa11: folds
bb22: raises 300 to 600
Hero: raises 1,500 to 2,100
cc33: folds
bb22: calls 1,500
*** FLOP *** [9s 4d 2h]
Hero: bets 1,800
bb22: folds
Uncalled bet (1,800) returned to Hero
*** SHOWDOWN ***
Hero collected 4,700 from pot
*** SUMMARY ***
Total pot 4,700 | Rake 0 | Jackpot 0 | Bingo 0 | Fortune 0 | Tax 0
Board [9s 4d 2h]
Seat 1: aa11 folded before Flop
Seat 3: bb22 (button) folded on the Flop
Seat 5: Hero (small blind) won (4,700)
Seat 8: cc33 (big blind) folded before Flop


Poker Hand #TM2000000002: Tournament #98765432, Zodiac Dragon's Tail $1.50 Hold'em No Limit - Level9(150/300(50)) - 2024/02/10 19:01:40
Table '12' 8-max Seat #5 is the button
Seat 1: aa11 (12,140 in chips)
Seat 3: bb22 (5,850 in chips)
Seat 5: Hero (28,250 in chips)
Seat 8: cc33 (2,800 in chips)
aa11: posts the ante 50
bb22: posts the ante 50
Hero: posts the ante 50
cc33: posts the ante 50
cc33: posts small blind 150
aa11: posts big blind 300
*** HOLE CARDS ***
Dealt to aa11 
Dealt to bb22 
Dealt to Hero [Ac Ad]
Dealt to cc33 
bb22: raises 5,500 to 5,800 and is all-in
Hero: raises 6,300 to 12,100
cc33: calls 2,600 and is all-in
aa11: calls 11,790 and is all-in
Uncalled bet (10) returned to Hero
*** FLOP *** [Kh 8c 3s]
*** TURN *** [Kh 8c 3s] [8d]
*** RIVER *** [Kh 8c 3s 8d] [2s]
*** SHOWDOWN ***
bb22: shows [Qh Qs] (Two pair, Queens and Eights)
Hero: shows [Ac Ad] (Two pair, Aces and Eights)
cc33: shows [Kc Jd] (Two pair, Kings and Eights)
aa11: shows [7h 7c] (Two pair, Eights and Sevens)
Hero collected 12,580 from side pot-2
Hero collected 9,150 from side pot-1
Hero collected 11,200 from main pot
*** SUMMARY ***
Total pot 32,930 | Rake 0 | Jackpot 0 | Bingo 0 | Fortune 0 | Tax 0
Board [Kh 8c 3s 8d 2s]
Seat 1: aa11 (big blind) showed [7h 7c] and lost with Two pair, Eights and Sevens
Seat 3: bb22 showed [Qh Qs] and lost with Two pair, Queens and Eights
Seat 5: Hero (button) showed [Ac Ad] and won (32,930) with Two pair, Aces and Eights
Seat 8: cc33 (small blind) showed [Kc Jd] and lost with Two pair, Kings and Eights


Poker Hand #RC1000000002: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:08:30
Table 'RushAndCash12345' 6-max Seat #2 is the button
Seat 1: 5f7a2b ($4.98 in chips)
Seat 2: Hero ($5.12 in chips)
Seat 3: c1d2e3 ($6.40 in chips)
c1d2e3: posts small blind $0.02
5f7a2b: posts big blind $0.05
*** HOLE CARDS ***
Dealt to 5f7a2b 
Dealt to Hero [Jc Jh]
Dealt to c1d2e3 
Hero: raises $0.10 to $0.15
c1d2e3: folds
5f7a2b: calls $0.10
*** FLOP *** [2c 7d Qh]
5f7a2b: checks
Hero: bets $0.20
5f7a2b: calls $0.20
*** TURN *** [2c 7d Qh] [Js]
5f7a2b: checks
Hero: bets $0.50
5f7a2b: raises $1 to $1.50
Hero: calls $1
*** RIVER *** [2c 7d Qh Js] [3s]
5f7a2b: bets $3.13 and is all-in
Hero: calls $3.13
*** SHOWDOWN ***
5f7a2b: shows [Qs Qd] (three of a kind, Queens)
Hero: shows [Jc Jh] (three of a kind, Jacks)
5f7a2b collected $9.61 from pot
*** SUMMARY ***
Total pot $9.98 | Rake $0.37 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Board [2c 7d Qh Js 3s]
Seat 1: 5f7a2b (big blind) showed [Qs Qd] and won ($9.61) with three of a kind, Queens
Seat 2: Hero (button) showed [Jc Jh] and lost with three of a kind, Jacks
Seat 3: c1d2e3 (small blind) folded before Flop


Poker Hand #RC1000000003: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 21:09:02
Table 'RushAndCash12345' 6-max Seat #3 is the button
Seat 1: 5f7a2b ($5.00 in chips)
Seat 2: Hero ($5.00 in chips)
Seat 3: c1d2e3 ($6.42 in chips)
5f7a2b: posts small blind $0.02
Hero: posts big blind $0.05
*** HOLE CARDS ***
Dealt to 5f7a2b 
Dealt to Hero [Ad Kc]
Dealt to c1d2e3 
c1d2e3: raises $0.10 to $0.15
5f7a2b: folds
Hero: calls $0.10
*** FLOP *** [As Kd 9h]
Hero: checks
c1d2e3: bets $0.20
Hero: calls $0.20
*** TURN *** [As Kd 9h] [9c]
Hero: checks
c1d2e3: checks
*** RIVER *** [As Kd 9h 9c] [Qs]
Hero: checks
c1d2e3: checks
*** SHOWDOWN ***
Hero: shows [Ad Kc] (Two pair, Aces and Kings)
c1d2e3: shows [Ah Ks] (Two pair, Aces and Kings)
Hero collected $0.35 from pot
c1d2e3 collected $0.35 from pot
*** SUMMARY ***
Total pot $0.72 | Rake $0.02 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Board [As Kd 9h 9c Qs]
Seat 1: 5f7a2b (small blind) folded before Flop
Seat 2: Hero (big blind) showed [Ad Kc] and won ($0.35) with Two pair, Aces and Kings
Seat 3: c1d2e3 (button) showed [Ah Ks] and won ($0.35) with Two pair, Aces and Kings


Poker Hand #PLO1000000004: PLO Pot Limit ($0.05/$0.10) - 2024/01/05 21:10:44
Table 'PLO 7' 6-max Seat #1 is the button
Seat 1: 5f7a2b ($10 in chips)
Seat 2: Hero ($10 in chips)
Hero: posts small blind $0.05
5f7a2b: posts big blind $0.10
*** HOLE CARDS ***
Dealt to Hero [Ah Ad Kh Qs]
Hero: sits out
5f7a2b collected $0.10 from pot
*** SUMMARY ***
Total pot $0.10


Poker Hand #RC1000000005: Hold'em No Limit ($0.02/$0.05) - 2024/01/05 9:11:00
Table 'RushAndCash12345' 6-max Seat #1 is the button
Seat 1: Hero ($5.00 in chips)
Seat 2: c1d2e3 ($5.00 in chips)
Dealt to Hero [2d 2s]
)";

// An export as a player may have it after editing it on Windows: a byte-order mark before the first
// hand, a player whose name holds a bracket group, a winner whose name holds ": ", and a last hand
// cut off mid-line.
inline constexpr std::string_view lostHandsExport =
    "\xEF\xBB\xBF"
    R"(Poker Hand #RC3000000001: Hold'em No Limit ($0.02/$0.05) - 2024/03/09 18:30:00
Table 'RushAndCash777' 6-max Seat #1 is the button
Seat 1: Hero ($5.00 in chips)
Seat 2: a9b8c7 ($5.00 in chips)
Hero: posts small blind $0.02
a9b8c7: posts big blind $0.05
*** HOLE CARDS ***
Dealt to Hero [Qs Qh]
Dealt to a9b8c7 
Hero: raises $0.10 to $0.15
a9b8c7: folds
Uncalled bet ($0.10) returned to Hero
*** SHOWDOWN ***
Hero collected $0.10 from pot
*** SUMMARY ***
Total pot $0.10 | Rake $0 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Seat 1: Hero (small blind) collected ($0.10)
Seat 2: a9b8c7 (big blind) folded before Flop


Poker Hand #RC3000000002: Hold'em No Limit ($0.02/$0.05) - 2024/03/09 18:31:12
Table 'RushAndCash777' 6-max Seat #2 is the button
Seat 1: Hero ($5.10 in chips)
Seat 2: [AA] King ($4.95 in chips)
[AA] King: posts small blind $0.02
Hero: posts big blind $0.05
*** HOLE CARDS ***
Dealt to Hero [7c 7d]
Dealt to [AA] King 
[AA] King: calls $0.03
Hero: checks
*** FLOP *** [2s 9h Kd]
Hero: bets $0.10
[AA] King: folds
Uncalled bet ($0.10) returned to Hero
*** SHOWDOWN ***
Hero collected $0.10 from pot
*** SUMMARY ***
Total pot $0.10 | Rake $0 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Board [2s 9h Kd]
Seat 1: Hero (big blind) collected ($0.10)
Seat 2: [AA] King (button) folded on the Flop


Poker Hand #RC3000000003: Hold'em No Limit ($0.50/$1) - 2024/03/09 18:33:40
Table 'RushAndCash778' 6-max Seat #1 is the button
Seat 1: Hero ($100 in chips)
Seat 2: dr: who ($100 in chips)
Hero: posts small blind $0.50
dr: who: posts big blind $1
*** HOLE CARDS ***
Dealt to Hero [Ah 2c]
Dealt to dr: who 
Hero: raises $2 to $3
dr: who: raises $6 to $9.60
Hero: calls $6.60
*** FLOP *** [Js Jd 4c]
Hero: checks
dr: who: checks
*** TURN *** [Js Jd 4c] [8h]
Hero: checks
dr: who: checks
*** RIVER *** [Js Jd 4c 8h] [3s]
Hero: checks
dr: who: checks
*** SHOWDOWN ***
Hero: shows [Ah 2c] (a pair of Jacks)
dr: who: shows [Kc Qc] (a pair of Jacks)
dr: who collected $19.20 from pot
*** SUMMARY ***
Total pot $19.20 | Rake $0 | Jackpot $0 | Bingo $0 | Fortune $0 | Tax $0
Board [Js Jd 4c 8h 3s]
Seat 1: Hero (button) showed [Ah 2c] and lost with a pair of Jacks
Seat 2: dr: who (big blind) showed [Kc Qc] and won ($19.20) with a pair of Jacks


Poker Hand #RC3000000004: Hold'em No Limit ($0.02/$0.05) - 2024/03/09 18:35:05
Table 'RushAndCash777' 6-max Seat #1 is the button
Seat 1: Hero ($5.20 in chips)
Seat 2: a9b8c7 ($4.95 in chips)
Hero: posts small blind $0.02
a9b8c7: posts big blind $0.05
*** HOLE CARDS ***
Dealt to Hero [Td 9d]
Dealt to a9b8c7 
Hero: raises $0.10 to $0.15
a9b8c7: calls $0.10
*** FLOP *** [Th 6c 2d]
a9b8c7: checks
Hero: bets $0.)";

// The export's hands repeated with fresh ids until there are handCount of them.
inline std::string repeatedExport(std::size_t handCount)
{
    // The marker that opens a hand. It is the search key and also, through its size of 12, the
    // number of characters dropped from a hand before the new id is written, so it must match the
    // header text exactly.
    constexpr std::string_view start = "Poker Hand #";
    std::string text;
    // Counts hands over all rounds, including the two per round that the reader must skip:
    // handCount is the number of hands written, not of hands kept.
    std::size_t written = 0;
    // One round is one pass over the session's seven hands. A count that is no multiple of seven
    // ends inside a round: 8 gives all of round 0 and the first hand of round 1. With 0 the body
    // never runs and the result is empty.
    for (std::size_t round = 0; written < handCount; ++round) {
        // Back to the first header. Since the session text opens with one, a round writes at least
        // one hand, so the outer loop comes to an end.
        std::size_t at = 0;
        // The count is tested here too, so that a round can stop part way. A position of npos
        // means the hand just written was the last in the session.
        while (written < handCount && at != std::string_view::npos) {
            // The search starts behind the current header. From at itself it would find the same
            // header again and give a length of 0, and the substr(12) on that empty view below
            // would throw std::out_of_range.
            const std::size_t next = sessionExport.find(start, at + start.size());
            // The piece runs up to the next header and so keeps the blank lines between hands. For
            // the last hand npos is passed as the length, which takes everything to the end.
            const std::string_view hand = sessionExport.substr(at, next == std::string_view::npos ? next : next - at);
            text += start;
            // The prefix goes ahead of the old id: RC1000000001 becomes R0-RC1000000001 in round 0
            // and R1-RC1000000001 in round 1. Ids already differ within a round, so the round
            // number keeps them distinct overall. A test checks this exact form.
            text += 'R';
            text += std::to_string(round);
            text += '-';
            // Drops the old marker, which was written above, and copies the rest from the old id
            // on, so nothing but the id changes. The session text ends in a line break, which lets
            // the next round's header begin on its own line.
            text += hand.substr(start.size());
            ++written;
            at = next;
        }
    }
    return text;
}

} // namespace corvane::hhfixture
