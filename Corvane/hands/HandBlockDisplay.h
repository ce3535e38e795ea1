#pragma once

#include "Corvane/hands/HandLedger.h"
#include "Corvane/hands/SpotReplayStore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

// What the views of a played hand show of it, worked out from its replay plan: the players'
// names, the rows of the hand (one per street and one for the showdown or the end), the copy
// texts, the action strip's elements, the header texts and the street lookups. Plain values and
// pure functions, usable from any thread; nothing fails.
//
// Amounts are whole numbers in the plan's unit, cents for a cash game. Shown in big blinds they
// are divided exactly; with a big blind below 1 the whole amount stands in for the big blinds.
namespace HandBlockDisplay {

// Player ID to alias label.
using Aliases = std::map<std::string, std::string>;

// The player an alias edit refers to: the hand's alias source and the player there.
struct AliasRenameTarget {
    std::string sourceID;
    std::string playerID;
    // The player's position, or the player ID when the position is empty.
    std::string position;

    bool operator==(const AliasRenameTarget&) const = default;
};

// How one player is shown.
struct Who {
    // In rows, entries, pills and captions: "BTN (H)", "Reg·SB", "CO".
    std::string name;
    // On a felt seat: "You·BTN" for the Hero, else the name.
    std::string feltName;
    bool isHero = false;
    bool isAliased = false;
    // None for the Hero and for a hand without an alias source.
    std::optional<AliasRenameTarget> renameTarget;

    bool operator==(const Who&) const = default;
};

// The shown cards of a showdown entry.
struct Shows {
    std::vector<std::string> cards;
    // What follows the cards: " · wins " and the amount for a winner, else empty.
    std::string tail;

    bool operator==(const Shows&) const = default;
};

// One line of a row.
struct Entry {
    // The player's name, or the bare player ID of a player the plan does not list.
    std::string who;
    bool isHero = false;
    // The stack after the action, in big blinds without a unit.
    std::string stack;
    // "Fold", "Check", "Call", "Bet 2", "Raise 7.5"; on the last row "shows A♠K♦ · wins …".
    std::string text;
    // Only on the last row, for a player who won chips.
    bool isWinner = false;
    bool isAliased = false;
    std::optional<AliasRenameTarget> renameTarget;
    std::optional<Shows> shows;

    bool operator==(const Entry&) const = default;
};

// One street of the hand, or the last row.
struct Row {
    // "PREFLOP", "FLOP", "TURN", "RIVER"; "SHOWDOWN" or "HAND OVER" for the last row.
    std::string title;
    // The whole board so far; empty on the last row.
    std::vector<std::string> boardSlice;
    // The pot as the street opens (the final pot on the last row), as an amount text.
    std::string pot;
    std::int64_t potChips = 0;
    // One per action other than the posts; the showdown entries on the last row.
    std::vector<Entry> entries;
    // None on the last row.
    std::optional<HHStreet> street;
    // A street dealt out without actions while every player in the hand but at most one was all
    // in: "all-in · runout".
    bool isRunout = false;

    bool operator==(const Row&) const = default;
};

// Everyone in the plan, a later player with the same ID replacing an earlier one. The Hero is
// its position and " (H)" ("H" without one), on the felt "You·" and the position ("You"); anyone
// else is the position (the player ID without one), after the alias label and "·" when the
// aliases hold one. With a source, everyone but the Hero can be renamed.
std::map<std::string, Who> whoMap(const SpotReplayStore::Plan& plan, const Aliases& aliases, const std::string& source);
// The names of whoMap alone.
std::map<std::string, std::string> displayNames(const SpotReplayStore::Plan& plan, const Aliases& aliases,
                                                const std::string& source);
// A row per street plan, in plan order, then the last row when somebody won or showed cards.
std::vector<Row> rows(const SpotReplayStore::Plan& plan, const Aliases& aliases, const std::string& source);

// An amount in big blinds, without a unit: "2.5", "15", "12,500" ("12500" ungrouped); the whole
// amount when the big blind is below 1.
std::string bbNumber(std::int64_t amount, std::int64_t bigBlind, bool grouped = true);
// The amount text of a pot or a win: "15 bb"; for cents "$3.00 · 3 bb".
std::string bbText(std::int64_t amount, bool cents, std::int64_t bigBlind);
// The players of the last row: those who showed and did not win, then the winners, each in
// plan order.
std::vector<std::string> finalRowOrder(const SpotReplayStore::Plan& plan);
// The name of pot i of n: "main pot", then "side pot" when there is one, else "side pot 1",
// "side pot 2", ...
std::string potName(std::size_t index, std::size_t count);
// What each winner of the settled hand takes: "wins 105 bb"; where the hand has side pots and
// the winners' chips read back as shares of them, pot by pot ("wins main pot 75 bb · wins side
// pot 30 bb").
std::map<std::string, std::string> winTexts(const SpotReplayStore::Plan& plan, const HandLedger& settled);
// The cards written together, each two-character code with a suit letter as its rank and the
// suit's symbol ("A♠K♦"); any other code as it is.
std::string cardsWithSuitSymbols(const std::vector<std::string>& cards);

// One entry of a compact row.
struct CompactAct {
    std::string who;
    bool isHero = false;
    // "f", "x", "c", "b2", "r7.5"; showdown texts as they are.
    std::string text;

    bool operator==(const CompactAct&) const = default;
};

// A row in the short form of the line mode.
struct CompactRow {
    // "PRE", "FLO", "TUR", "RIV"; "SD" for the last row.
    std::string name;
    std::vector<std::string> boardSlice;
    // The big blinds alone, or the dollars alone for a cash game.
    std::string pot;
    std::vector<CompactAct> acts;
    std::optional<HHStreet> street;
    bool isRunout = false;

    bool operator==(const CompactRow&) const = default;
};

std::vector<CompactRow> compactRows(const std::vector<Row>& rows);
CompactRow compactRow(const Row& row);
// A pot text up to its first " · ", without its " bb".
std::string compactPot(const std::string& pot);
// The copy text of the text and table modes: per row a header line ("FLOP Ah 7d 2c (pot 6 bb)")
// and a line per entry ("  BTN (H) (97) Raise 3"), rows joined by a line break.
std::string plainText(const std::vector<Row>& rows);
// The copy text of the line mode: the compact rows ("FLO Ah7d2c (6) BB:x BTN:b2") joined by " | ".
std::string oneLineText(const std::vector<Row>& rows);

// One pill of the action strip.
struct StripPill {
    // The entry's who, the player's display name.
    std::string position;
    bool isHero = false;
    std::optional<AliasRenameTarget> renameTarget;
    // The entry's stack.
    std::string stack;
    // The entry's text.
    std::string act;
    // A bet or a raise.
    bool isAggression = false;
    // The action's flat index over every street plan, posts included; none on showdown pills.
    std::optional<std::int64_t> action;
    // None on showdown pills.
    std::optional<HHStreet> street;

    bool operator==(const StripPill&) const = default;
};

// A street mark (a row's title) or a pill.
using StripElement = std::variant<std::string, StripPill>;

// A mark and the pills of each street while the rows follow the street plans, then the last
// row's mark and pills. The rows are those of the same plan and aliases.
std::vector<StripElement> stripElements(const SpotReplayStore::Plan& plan, const std::vector<Row>& rows);
// The pill to highlight: the one of the cursor's action; else the last one not after the
// cursor's street, else the last one; none without pills.
std::optional<std::size_t> currentStripIndex(const std::vector<StripElement>& elements,
                                             std::optional<std::int64_t> action, std::optional<HHStreet> street);

// A piece of the header, drawn bold or regular.
struct Piece {
    std::string text;
    bool bold = false;

    bool operator==(const Piece&) const = default;
};

struct MetaLine {
    // The Hero's hole cards; none without a Hero.
    std::vector<std::string> heroCards;
    std::vector<Piece> pieces;

    bool operator==(const MetaLine&) const = default;
};

// The header: for a hand entered by hand the blinds and ante in big blinds ("0.5/1 bb",
// "ante 0.1"); for a cash game its bold title; for a tournament the bold title (the summary's
// name when there is one), with a summary "PKO" and the bold field ("1 entry"), then the level
// ("L12") and the blinds ("1.5k/3k (400)").
MetaLine metaLine(bool isCash, const std::string& gameTitle, const std::optional<std::string>& summaryName,
                  std::int64_t entries, std::int64_t bountyCents, const SpotReplayStore::Plan& plan, bool isManual);
// The Hero's cards, higher first when they read as two different cards, " · " and the last
// street's name ("AhKd · river"); the street alone without Hero cards.
std::string overlayTitle(const SpotReplayStore::Plan& plan);
// The game title for a cash game; else the title and the field joined by " · ".
std::string overlaySubtitle(bool isCash, const std::string& gameTitle, const std::optional<std::string>& summaryName,
                            std::int64_t entries);

// The first row of the street; for none, or a street no row has, the last row (-1 without rows).
std::int64_t rowIndex(std::optional<HHStreet> street, const std::vector<Row>& rows);
// The board of the first street plan of the street; for none, or a street the plan lacks, the
// last street plan's; no cards without street plans.
std::vector<std::string> board(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan);
// Per board slot, the card the hand deals after the street; five empty slots for none.
std::array<std::optional<std::string>, 5> futureBoard(std::optional<HHStreet> street,
                                                      const SpotReplayStore::Plan& plan);
// The street that deals the board slot: the first street plan whose board reaches it.
std::optional<HHStreet> streetOfBoardCard(int slot, const SpotReplayStore::Plan& plan);
// The flat index of the last action on or before the street; none for no street or no action.
std::optional<std::int64_t> lastActionIndex(std::optional<HHStreet> street, const SpotReplayStore::Plan& plan);

// One seat of the felt table.
struct FeltSeat {
    // The player's felt name: "You·BTN" for the Hero.
    std::string label;
    bool isHero = false;
    // None for the Hero, without an alias source, and in the opening state.
    std::optional<AliasRenameTarget> renameTarget;
    // In big blinds, without a unit.
    std::string stack;
    // From 0 to 100 across the table, 50 in the middle.
    double x = 0;
    // From 0 to 100 down the table, 50 in the middle.
    double y = 0;
    bool folded = false;
    // The codes of the cards shown face up.
    std::vector<std::string> cards;
    // Two card backs: in the hand, no cards known.
    bool showsBacks = false;
    // The seat to act; set by the callers.
    bool isActing = false;
    // The player who acts next: on a replay the one after the step shown, while a hand is
    // entered the seat to act; set by the callers.
    bool isNextToAct = false;
    // The chips in front of the player in big blinds, or empty; set by the callers.
    std::string bet;
    std::int64_t betChips = 0;
    // The position is exactly "BTN".
    bool isDealer = false;
    // Won chips; only after the whole hand.
    bool isWinner = false;
    // What he won, "wins main pot 75 bb"; empty for a player who won nothing.
    std::string wins;

    bool operator==(const FeltSeat&) const = default;
};

// What the felt table shows of a hand at a street.
struct FeltState {
    // One per plan player, in plan order.
    std::vector<FeltSeat> seats;
    // The codes of the board cards.
    std::vector<std::string> board;
    std::string pot;
    std::int64_t potChips = 0;
    // For sizing the chip discs in big blinds.
    std::int64_t bigBlindChips = 0;
    // The title of the shown row: "FLOP", "SHOWDOWN", ...
    std::string street;

    bool operator==(const FeltState&) const = default;
};

// The felt of the hand replayed through the street, or through the whole hand (with returns,
// winnings, shown cards and winners) for none or a street the plan lacks. Player i sits at
// (50 + 42 cos t, 50 + 40 sin t), t = 2 pi k / n + pi / 2 with k = (i - Hero's index) mod n: the
// Hero at the bottom centre and the others clockwise in plan order. The pot and the street are
// the shown row's: the street's first row, else the last. Empty without players or rows.
FeltState feltState(const SpotReplayStore::Plan& plan, const std::vector<Row>& rows, std::optional<HHStreet> street,
                    const Aliases& aliases, const std::string& source);
// The felt before the first action: antes and blinds posted, the pot theirs, street "PREFLOP";
// no cards, backs, folds, winners or rename targets. Empty without players.
FeltState openingFeltState(const SpotReplayStore::Plan& plan);

} // namespace HandBlockDisplay

} // namespace corvane
