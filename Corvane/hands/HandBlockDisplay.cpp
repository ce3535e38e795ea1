/*
 * Turns a replay plan into the texts and drawing state of a played hand: its rows, their compact,
 * plain and strip forms, the heading lines and the picture of the table. A HandLedger is fed the
 * plan's streets and answers for stacks, folds, pot and winnings, and winners are read from it
 * after finish has settled the hand. The other forms of the hand are built from the finished rows,
 * so the wording of an entry is also input to later steps. For the rows, the board and the table,
 * a missing street stands for the end of the hand.
 */
#include "Corvane/hands/HandBlockDisplay.h"

#include "Corvane/analysis/BoardGhosts.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/HandLedger.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvanePersistence/rangefiles/ComboCoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string_view>
#include <tuple>

namespace corvane {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;
using SpotReplayStore::PlayerPlan;
using SpotReplayStore::StreetPlan;

namespace {

// The __extension__ keyword keeps GCC and Clang from warning about the non-standard 128-bit type
// in pedantic builds. A 64-bit amount times 1000 still fits it with room to spare.
__extension__ using Wide = __int128;

// amount ÷ divisor (at least 1) as the exact decimal that NumberFormat::decimal rounds: three
// fraction digits and a fourth that is 1 when a remainder is left, which keeps its half-up
// rounding at one or two decimals and its "<0.01" for a tiny positive. A quotient too long for
// that is rounded half up to tenths, the digit decimal rounds at from 1 up; none when even its
// tenths go past 64 bits.
std::optional<NumberFormat::Decimal> exactQuotient(std::int64_t amount, std::int64_t divisor)
{
    const bool negative = amount < 0;
    // Widened before the sign is turned, because the lowest 64-bit value has no positive
    // counterpart in 64 bits.
    const Wide magnitude = negative ? -Wide(amount) : Wide(amount);
    const auto signedDecimal = [negative](Wide m, int exponent) -> std::optional<NumberFormat::Decimal> {
        // Checked while the value is still wide, so the narrowing below can't change it. Restoring
        // the sign afterwards can't overflow either.
        if (m > Wide(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return NumberFormat::Decimal{negative ? -std::int64_t(m) : std::int64_t(m), exponent};
    };
    const Wide thousandths = magnitude * 1000;
    // The trailing 1 stands for whatever remainder was cut off. For example 1 ÷ 3 gives 333
    // thousandths with a remainder, so 3331 at exponent -4, while 250 ÷ 100 divides evenly and
    // gives 25000, exactly 2.5.
    if (const auto exact = signedDecimal(thousandths / divisor * 10 + (thousandths % divisor != 0 ? 1 : 0), -4))
        return exact;
    // Adding half a divisor before the division rounds half up, with both sides doubled to stay in
    // whole numbers: 5 ÷ 4 becomes (100 + 4) / 8 = 13 tenths, which is 1.3.
    return signedDecimal((magnitude * 20 + divisor) / (Wide(divisor) * 2), -1);
}

// amount ÷ divisor rounded half up to a whole number, halves away from zero.
std::int64_t roundedQuotient(std::int64_t amount, std::int64_t divisor)
{
    const Wide twice = Wide(amount) * 2;
    // Integer division cuts toward zero, so the half is added away from zero on either side: 5 ÷ 2
    // gives 12 / 4 = 3 and -5 ÷ 2 gives -12 / 4 = -3. With a divisor of at least 1 the result is
    // no larger in size than the amount, so it fits 64 bits again.
    const Wide rounded = (amount < 0 ? twice - divisor : twice + divisor) / (Wide(divisor) * 2);
    return std::int64_t(rounded);
}

std::string text(const NumberFormat::Text& text)
{
    return std::string(text.view());
}

std::string upper(std::string_view name)
{
    std::string text(name);
    // Changes the ASCII letters alone and doesn't depend on the locale; other bytes, such as those
    // of a UTF-8 sequence, pass through unchanged.
    std::ranges::transform(text, text.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return text;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += separator;
        text += parts[i];
    }
    return text;
}

// The pointer refers into the plan and is good only as long as the plan's player list stays as it
// is. It is null for an ID the plan lacks, and the first of several equal IDs wins.
const PlayerPlan* firstPlayer(const Plan& plan, const std::string& playerID)
{
    const auto found = std::ranges::find(plan.players, playerID, &PlayerPlan::playerID);
    return found == plan.players.end() ? nullptr : &*found;
}

bool anyShown(const Plan& plan)
{
    return std::ranges::any_of(plan.players, [](const PlayerPlan& p) { return !p.shownCards.empty(); });
}

// The entry of a player as the who map shows it, the bare ID for a player it lacks.
HandBlockDisplay::Entry entryOf(const std::map<std::string, HandBlockDisplay::Who>& who, const std::string& playerID)
{
    HandBlockDisplay::Entry entry;
    if (const auto found = who.find(playerID); found != who.end()) {
        entry.who = found->second.name;
        entry.isHero = found->second.isHero;
        entry.isAliased = found->second.isAliased;
        entry.renameTarget = found->second.renameTarget;
    } else {
        entry.who = playerID;
    }
    return entry;
}

// The words and the space after "Bet" and "Raise" are matched again by compactRow, so a change
// here has to be made there too. A post has no text; rows skips posts before it asks for one.
std::string actionText(const ActionPlan& action, std::int64_t bigBlind)
{
    switch (action.verb) {
    case ReplayVerb::fold: return "Fold";
    case ReplayVerb::check: return "Check";
    case ReplayVerb::call: return "Call";
    case ReplayVerb::bet: return "Bet " + HandBlockDisplay::bbNumber(action.amountChips, bigBlind);
    case ReplayVerb::raise: return "Raise " + HandBlockDisplay::bbNumber(action.amountChips, bigBlind);
    case ReplayVerb::post: break;
    }
    return {};
}

// Expects a ledger that finish has already settled, since the pot, the stacks and the win texts
// are read from it as they stand at the end.
HandBlockDisplay::Row lastRow(const Plan& plan, const HandLedger& ledger,
                              const std::map<std::string, HandBlockDisplay::Who>& who)
{
    const bool cents = plan.moneyUnit == HHMoneyUnit::cents;
    HandBlockDisplay::Row row;
    row.title = anyShown(plan) ? "SHOWDOWN" : "HAND OVER";
    row.potChips = ledger.pot();
    row.pot = HandBlockDisplay::bbText(row.potChips, cents, plan.bigBlindChips);
    const std::map<std::string, std::string> wins = HandBlockDisplay::winTexts(plan, ledger);
    for (const std::string& playerID : HandBlockDisplay::finalRowOrder(plan)) {
        // The dereference holds because finalRowOrder takes its IDs from the plan's own players.
        const PlayerPlan& player = *firstPlayer(plan, playerID);
        HandBlockDisplay::Entry entry = entryOf(who, playerID);
        entry.isHero = player.isHero;
        const std::string shown = player.shownCards.empty()
                                      ? std::string()
                                      : "shows " + HandBlockDisplay::cardsWithSuitSymbols(player.shownCards);
        std::string tail;
        if (const auto won = wins.find(playerID); won != wins.end()) {
            // The separator is needed only after shown cards. A winner who showed reads "shows
            // A♠K♠ · wins 12 bb", one who didn't reads "wins 12 bb".
            tail = (shown.empty() ? "" : " · ") + won->second;
            entry.isWinner = true;
        }
        entry.text = shown + tail;
        entry.stack = HandBlockDisplay::bbNumber(ledger.stack(playerID), plan.bigBlindChips);
        // Keeps the raw card codes and the win part separately, next to the joined text that
        // already holds both.
        if (!shown.empty())
            entry.shows = HandBlockDisplay::Shows{player.shownCards, tail};
        row.entries.push_back(std::move(entry));
    }
    return row;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string entriesText(std::int64_t entries)
{
    const std::string count = text(NumberFormat::grouped(entries));
    // Singular is decided on the formatted text, so just a count printed as "1" gets "entry"; zero
    // reads as plural.
    return count + (count == "1" ? " entry" : " entries");
}

} // namespace

// Gives each player a name for lists and one for the felt. A Hero at CO becomes "CO (H)" and
// "You·CO"; another player at BTN with the label "Reg" becomes "Reg·BTN" in both. The Hero never
// takes an alias or a rename target. Should an ID occur twice, the later player replaces the
// earlier one.
std::map<std::string, HandBlockDisplay::Who> HandBlockDisplay::whoMap(const Plan& plan, const Aliases& aliases,
                                                                      const std::string& source)
{
    std::map<std::string, Who> who;
    for (const PlayerPlan& player : plan.players) {
        // A player without a position is named by ID, so the base can be empty only if the ID is.
        const std::string& base = player.position.empty() ? player.playerID : player.position;
        Who shown;
        if (player.isHero) {
            shown.name = player.position.empty() ? "H" : player.position + " (H)";
            shown.feltName = player.position.empty() ? "You" : "You·" + player.position;
            shown.isHero = true;
        } else {
            const auto alias = aliases.find(player.playerID);
            shown.isAliased = alias != aliases.end();
            shown.name = shown.isAliased ? alias->second + "·" + base : base;
            shown.feltName = shown.name;
            // A label is stored per source, so without a source there is nothing to rename under
            // and the target stays unset.
            if (!source.empty())
                shown.renameTarget = AliasRenameTarget{source, player.playerID, base};
        }
        who[player.playerID] = std::move(shown);
    }
    return who;
}

std::map<std::string, std::string> HandBlockDisplay::displayNames(const Plan& plan, const Aliases& aliases,
                                                                  const std::string& source)
{
    std::map<std::string, std::string> names;
    // The map is a temporary that lives until the loop ends, which is why the names can be moved
    // out of it.
    for (auto& [playerID, who] : whoMap(plan, aliases, source))
        names.emplace(playerID, std::move(who.name));
    return names;
}

// A lone side pot needs no number. With three pots the names are "main pot", "side pot 1" and
// "side pot 2".
std::string HandBlockDisplay::potName(std::size_t index, std::size_t count)
{
    if (index == 0)
        return "main pot";
    return count == 2 ? "side pot" : "side pot " + std::to_string(index);
}

// Names each pot a player won when there are several and the hands can be ranked, as in "wins main
// pot 30 bb · wins side pot 12 bb". Otherwise a player gets one total, as in "wins 42 bb". The
// ledger has to be settled, because the totals come from its winnings.
std::map<std::string, std::string> HandBlockDisplay::winTexts(const Plan& plan, const HandLedger& settled)
{
    const bool cents = plan.moneyUnit == HHMoneyUnit::cents;
    std::map<std::string, std::string> texts;
    const std::vector<HandEntryEngine::Pot> pots = HandEntryEngine::pots(plan);
    // With a single pot the per-pot wording would add nothing, so no ranking is asked for.
    const std::optional<HandEntryEngine::Ranking> ranking =
        pots.size() > 1 ? HandEntryEngine::ranking(plan) : std::nullopt;
    if (ranking) {
        // The shares are read by pot index, side by side with the pots, so both lists must keep
        // the same order.
        const auto shared = HandEntryEngine::shares(pots, *ranking);
        for (std::size_t at = 0; at < pots.size(); ++at)
            for (const SpotReplayStore::WinnerPlan& share : shared[at]) {
                std::string& text = texts[share.playerID];
                text += (text.empty() ? "" : " · ") + std::string("wins ") + potName(at, pots.size()) + " " +
                        bbText(share.amountChips, cents, plan.bigBlindChips);
            }
    }
    // try_emplace leaves a per-pot text alone, so the total is filled in only for winners who have
    // none yet.
    for (const auto& [player, chips] : settled.winnings)
        texts.try_emplace(player, "wins " + bbText(chips.value(), cents, plan.bigBlindChips));
    return texts;
}

// Replays the hand street by street. Each street goes through begin, apply for every action and
// closeStreet in that order, and the row is read from the ledger in between. The result has one
// row per street, in plan order, plus at most one closing row; stripElements relies on that count.
std::vector<HandBlockDisplay::Row> HandBlockDisplay::rows(const Plan& plan, const Aliases& aliases,
                                                          const std::string& source)
{
    const std::map<std::string, Who> who = whoMap(plan, aliases, source);
    const bool cents = plan.moneyUnit == HHMoneyUnit::cents;
    HandLedger ledger(plan);
    std::vector<Row> rows;
    for (const StreetPlan& street : plan.streets) {
        ledger.begin(street.street, street.potChips, street.actions);
        Row row;
        const auto alive = std::ranges::count_if(
            plan.players, [&ledger](const PlayerPlan& player) { return !ledger.folded.contains(player.playerID); });
        const auto withChips = std::ranges::count_if(plan.players, [&ledger](const PlayerPlan& player) {
            return !ledger.folded.contains(player.playerID) && ledger.stack(player.playerID) >= 1;
        });
        // A runout is a street dealt with nobody left to act: board cards but no actions, two or
        // more players still in, and at most one of them with a chip behind. If all but one have
        // folded it isn't a runout, whatever the stacks.
        row.isRunout = street.actions.empty() && !street.boardSlice.empty() && alive >= 2 && withChips <= 1;
        for (const ActionPlan& action : street.actions) {
            // Applied before posts are skipped, so blinds and antes still count in the ledger
            // although they get no entry. The stack shown with an entry is therefore the one left
            // after that action.
            ledger.apply(action);
            if (action.verb == ReplayVerb::post)
                continue;
            Entry entry = entryOf(who, action.playerID);
            entry.stack = bbNumber(ledger.stack(action.playerID), plan.bigBlindChips);
            entry.text = actionText(action, plan.bigBlindChips);
            row.entries.push_back(std::move(entry));
        }
        row.title = upper(rawValue(street.street));
        row.boardSlice = street.boardSlice;
        // Read before closeStreet, while the ledger still holds this street's figures. The
        // ledger's opening amount comes first; carried plus posted chips stand in when it has
        // none.
        row.potChips = ledger.opening.value_or(ledger.carried + ledger.posted).value();
        row.pot = bbText(row.potChips, cents, plan.bigBlindChips);
        row.street = street.street;
        rows.push_back(std::move(row));
        ledger.closeStreet();
    }
    // Settling comes after the last street is closed, as the closing row needs final stacks and
    // winnings.
    ledger.finish(plan);
    // A hand that has neither winnings nor shown cards, such as one still being entered, ends with
    // its last street and gets no closing row.
    if (!ledger.winnings.empty() || anyShown(plan))
        rows.push_back(lastRow(plan, ledger, who));
    return rows;
}

// Writes an amount in big blinds without a unit: 250 at a big blind of 100 is 2.5. When the big
// blind is below 1 there is nothing to divide by, and the amount itself is written.
std::string HandBlockDisplay::bbNumber(std::int64_t amount, std::int64_t bigBlind, bool grouped)
{
    const auto digits = [grouped](std::int64_t value) {
        return text(grouped ? NumberFormat::grouped(value) : NumberFormat::scaled(value, 0, false, false));
    };
    if (bigBlind < 1)
        return digits(amount);
    if (const auto quotient = exactQuotient(amount, bigBlind))
        return text(NumberFormat::decimal(*quotient, grouped));
    // Tenths past 64 bits: the whole big blinds, a tenth being below what the text can show.
    return digits(roundedQuotient(amount, bigBlind));
}

// Puts dollars first for a hand counted in cents, then " · " and the big blinds. compactPot cuts
// at that separator.
std::string HandBlockDisplay::bbText(std::int64_t amount, bool cents, std::int64_t bigBlind)
{
    const std::string bigBlinds = bbNumber(amount, bigBlind) + " bb";
    return cents ? text(NumberFormat::dollars(amount)) + " · " + bigBlinds : bigBlinds;
}

// Lists players who showed and lost first, then the winners, each group in plan order. Players who
// neither showed nor won are left out. The set makes a player with shares in several pots appear
// once.
std::vector<std::string> HandBlockDisplay::finalRowOrder(const Plan& plan)
{
    std::set<std::string> winners;
    for (const SpotReplayStore::WinnerPlan& winner : plan.winners)
        winners.insert(winner.playerID);
    std::vector<std::string> order;
    for (const PlayerPlan& player : plan.players)
        if (!player.shownCards.empty() && !winners.contains(player.playerID))
            order.push_back(player.playerID);
    for (const PlayerPlan& player : plan.players)
        if (winners.contains(player.playerID))
            order.push_back(player.playerID);
    return order;
}

std::string HandBlockDisplay::cardsWithSuitSymbols(const std::vector<std::string>& cards)
{
    static const std::map<char, std::string_view> symbols{{'s', "♠"}, {'h', "♥"}, {'d', "♦"}, {'c', "♣"}};
    std::string text;
    for (const std::string& card : cards) {
        // The length is checked before the second character is read. "As" becomes "A♠"; a code of
        // another length or with an unknown suit is copied as it is.
        const auto symbol = card.size() == 2 ? symbols.find(card[1]) : symbols.end();
        if (symbol == symbols.end()) {
            text += card;
        } else {
            text += card[0];
            text += symbol->second;
        }
    }
    return text;
}

std::vector<HandBlockDisplay::CompactRow> HandBlockDisplay::compactRows(const std::vector<Row>& rows)
{
    std::vector<CompactRow> compact;
    compact.reserve(rows.size());
    for (const Row& row : rows)
        compact.push_back(compactRow(row));
    return compact;
}

// Shortens a row by reading its entry texts back: "Fold", "Check" and "Call" become f, x and c,
// "Bet 4" becomes "b4" and "Raise 7.5" becomes "r7.5". The offsets 4 and 6 are the lengths of the
// prefixes. Texts of the closing row match none of these and stay whole.
HandBlockDisplay::CompactRow HandBlockDisplay::compactRow(const Row& row)
{
    // The closing row is the one without a street and is called "SD" under either of its titles; a
    // street keeps its first three letters, so "TURN" becomes "TUR".
    CompactRow compact{
        row.street ? row.title.substr(0, 3) : "SD", row.boardSlice, compactPot(row.pot), {}, row.street, row.isRunout};
    for (const Entry& entry : row.entries) {
        std::string act;
        if (entry.text == "Fold")
            act = "f";
        else if (entry.text == "Check")
            act = "x";
        else if (entry.text == "Call")
            act = "c";
        else if (startsWith(entry.text, "Bet "))
            act = "b" + entry.text.substr(4);
        else if (startsWith(entry.text, "Raise "))
            act = "r" + entry.text.substr(6);
        else
            act = entry.text;
        compact.acts.push_back({entry.who, entry.isHero, std::move(act)});
    }
    return compact;
}

std::string HandBlockDisplay::compactPot(const std::string& pot)
{
    // Without a separator find returns npos and the whole text is kept. A cents pot is thus cut to
    // its dollars, while "2.5 bb" loses its unit and becomes "2.5".
    std::string shortPot = pot.substr(0, pot.find(" · "));
    if (shortPot.ends_with(" bb"))
        shortPot.resize(shortPot.size() - 3);
    return shortPot;
}

// Writes a header line per row and an indented line per entry, such as "  BTN (97.5) Raise 2.5",
// where the number in brackets is the stack after the action.
std::string HandBlockDisplay::plainText(const std::vector<Row>& rows)
{
    std::vector<std::string> texts;
    for (const Row& row : rows) {
        std::string header = row.title;
        if (row.street)
            header += " " + joined(row.boardSlice, " ");
        header += " (pot " + row.pot + ")\n";
        std::vector<std::string> lines;
        for (const Entry& entry : row.entries)
            lines.push_back("  " + entry.who + " (" + entry.stack + ") " + entry.text);
        // A runout has no entries of its own, so this line tells why the street shows cards and no
        // play.
        if (row.entries.empty() && row.isRunout)
            lines.emplace_back("  all-in · runout");
        texts.push_back(header + joined(lines, "\n"));
    }
    return joined(texts, "\n");
}

// Puts the whole hand on one line from the compact rows, where a street reads like "FLO AsKd2c
// (12) BB:x BTN:b4" and " | " parts it from the next.
std::string HandBlockDisplay::oneLineText(const std::vector<Row>& rows)
{
    std::vector<std::string> texts;
    for (const CompactRow& row : compactRows(rows)) {
        std::string line = row.name;
        if (row.street)
            line += " " + joined(row.boardSlice, "");
        line += " (" + row.pot + ") ";
        std::vector<std::string> acts;
        for (const CompactAct& act : row.acts)
            acts.push_back(act.who + ":" + act.text);
        if (row.acts.empty() && row.isRunout)
            acts.emplace_back("all-in · runout");
        texts.push_back(line + joined(acts, " "));
    }
    return joined(texts, " | ");
}

// Lays titles and pills out in one sequence. It walks the plan's actions and the row entries
// together, so the rows have to come from the same plan.
std::vector<HandBlockDisplay::StripElement> HandBlockDisplay::stripElements(const Plan& plan,
                                                                            const std::vector<Row>& rows)
{
    std::vector<StripElement> elements;
    std::int64_t flat = 0;
    for (std::size_t i = 0; i < plan.streets.size(); ++i) {
        const StreetPlan& street = plan.streets[i];
        // Stops at the first street whose row is missing or belongs to another street, rather than
        // pairing actions with the wrong entries.
        if (i >= rows.size() || rows[i].street != street.street)
            break;
        const Row& row = rows[i];
        elements.emplace_back(row.title);
        std::size_t k = 0;
        for (const ActionPlan& action : street.actions) {
            // Posts have no entry, so k moves on only for other actions while flat counts them
            // all. After two posts, the first raise takes entry 0 but carries action index 2, the
            // same numbering lastActionIndex uses.
            if (action.verb != ReplayVerb::post && k < row.entries.size()) {
                const Entry& entry = row.entries[k++];
                elements.emplace_back(StripPill{entry.who, entry.isHero, entry.renameTarget, entry.stack, entry.text,
                                                action.verb == ReplayVerb::bet || action.verb == ReplayVerb::raise,
                                                flat, street.street});
            }
            ++flat;
        }
    }
    // One row more than there are streets means a closing row. Its pills belong to no action and
    // no street, so currentStripIndex can reach them only as its last resort.
    if (rows.size() == plan.streets.size() + 1) {
        const Row& last = rows.back();
        elements.emplace_back(last.title);
        for (const Entry& entry : last.entries)
            elements.emplace_back(StripPill{entry.who, entry.isHero, entry.renameTarget, entry.stack, entry.text, false,
                                            std::nullopt, std::nullopt});
    }
    return elements;
}

// Finds the pill to mark, as an index into all elements, titles included. An exact action comes
// first, then the last pill on or before the street, then the last pill of all.
std::optional<std::size_t> HandBlockDisplay::currentStripIndex(const std::vector<StripElement>& elements,
                                                               std::optional<std::int64_t> action,
                                                               std::optional<HHStreet> street)
{
    std::vector<std::size_t> pills;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (std::holds_alternative<StripPill>(elements[i]))
            pills.push_back(i);
    if (pills.empty())
        return std::nullopt;
    const auto pillAt = [&](std::size_t index) -> const StripPill& { return std::get<StripPill>(elements[index]); };
    // An action without a pill, such as a post, isn't an error; the search goes on with the
    // street.
    if (action)
        for (const std::size_t index : pills)
            if (pillAt(index).action == action)
                return index;
    // Walking backwards lets a street without pills fall back to the one before it. If the flop
    // has a title but no action, the last preflop pill is chosen.
    if (street)
        for (auto it = pills.rbegin(); it != pills.rend(); ++it)
            if (const std::optional<HHStreet> pillStreet = pillAt(*it).street; pillStreet && *pillStreet <= *street)
                return *it;
    return pills.back();
}

// The hero's cards are set before any return, so they are there even when no piece is. A hand
// entered by hand shows only its blinds and ante, a cash game only its title, and a tournament its
// title, bounty mark, entries, level and blinds, each left out when it has no value.
HandBlockDisplay::MetaLine HandBlockDisplay::metaLine(bool isCash, const std::string& gameTitle,
                                                      const std::optional<std::string>& summaryName,
                                                      std::int64_t entries, std::int64_t bountyCents, const Plan& plan,
                                                      bool isManual)
{
    MetaLine line;
    if (const auto hero = std::ranges::find_if(plan.players, &PlayerPlan::isHero); hero != plan.players.end())
        line.heroCards = hero->holeCards;
    const std::int64_t sb = plan.smallBlindChips;
    const std::int64_t bb = plan.bigBlindChips;
    const std::int64_t ante = plan.anteChips;
    std::vector<Piece>& pieces = line.pieces;
    if (isManual) {
        if (bb <= 0)
            return line;
        // Blinds are written relative to the big blind: 50 and 100 give "0.5/1 bb", and an ante of
        // 100 gives "ante 1".
        pieces.push_back({bbNumber(sb, bb) + "/" + bbNumber(bb, bb) + " bb", false});
        if (ante > 0)
            pieces.push_back({"ante " + bbNumber(ante, bb), false});
        return line;
    }
    if (isCash) {
        if (!gameTitle.empty())
            pieces.push_back({gameTitle, true});
        return line;
    }
    // A summary name wins over the game title even when it is empty, in which case no title is
    // shown.
    const std::string& title = summaryName ? *summaryName : gameTitle;
    if (!title.empty())
        pieces.push_back({title, true});
    if (summaryName) {
        if (bountyCents >= 1)
            pieces.push_back({"PKO", false});
        if (entries >= 1)
            pieces.push_back({entriesText(entries), true});
    }
    if (plan.level >= 1)
        pieces.push_back({"L" + std::to_string(plan.level), false});
    if (bb >= 1) {
        std::string blinds = text(NumberFormat::compact(sb)) + "/" + text(NumberFormat::compact(bb));
        if (ante >= 1)
            blinds += " (" + text(NumberFormat::compact(ante)) + ")";
        pieces.push_back({std::move(blinds), false});
    }
    return line;
}

std::string HandBlockDisplay::overlayTitle(const Plan& plan)
{
    std::vector<std::string> holeCards;
    if (const auto hero = std::ranges::find_if(plan.players, &PlayerPlan::isHero); hero != plan.players.end())
        holeCards = hero->holeCards;
    std::string cards = joined(holeCards, "");
    if (holeCards.size() == 2) {
        const std::optional<Card> first = Card::from(holeCards[0]);
        const std::optional<Card> second = Card::from(holeCards[1]);
        // Only two different, readable cards are made into a combo; anything else keeps the plain
        // joined codes set above.
        if (first && second && *first != *second)
            cards = ComboCoding::string(HandCombo(*first, *second));
    }
    // Names the last street played, or preflop for a plan that has none yet. Without hole cards it
    // is the whole title.
    const std::string street(plan.streets.empty() ? rawValue(HHStreet::preflop) : rawValue(plan.streets.back().street));
    return cards.empty() ? street : cards + " · " + street;
}

std::string HandBlockDisplay::overlaySubtitle(bool isCash, const std::string& gameTitle,
                                              const std::optional<std::string>& summaryName, std::int64_t entries)
{
    if (isCash)
        return gameTitle;
    std::vector<std::string> parts;
    if (const std::string& title = summaryName ? *summaryName : gameTitle; !title.empty())
        parts.push_back(title);
    if (summaryName && entries >= 1)
        parts.push_back(entriesText(entries));
    return joined(parts, " · ");
}

// Falls back to the last row when no street is given or it has no row. For empty rows that is -1,
// so a caller must rule them out before using the result as an index.
std::int64_t HandBlockDisplay::rowIndex(std::optional<HHStreet> street, const std::vector<Row>& rows)
{
    if (street)
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].street == street)
                return std::int64_t(i);
    return std::int64_t(rows.size()) - 1;
}

// An unplayed or missing street gives the board of the last street, and a plan without streets an
// empty one.
std::vector<std::string> HandBlockDisplay::board(std::optional<HHStreet> street, const Plan& plan)
{
    if (plan.streets.empty())
        return {};
    if (street)
        for (const StreetPlan& played : plan.streets)
            if (played.street == *street)
                return played.boardSlice;
    return plan.streets.back().boardSlice;
}

// The Board block's ghosts are these cards: one rule, kept with the ghosts.
std::array<std::optional<std::string>, 5> HandBlockDisplay::futureBoard(std::optional<HHStreet> street,
                                                                        const Plan& plan)
{
    BoardGhosts::Plan ghosts{street, {}};
    for (const StreetPlan& played : plan.streets)
        ghosts.streets.push_back({played.street, played.boardSlice});
    return BoardGhosts::cardsOf(ghosts);
}

// Returns the first street whose board reaches past the slot, counted from 0. With boards of 0, 3
// and 4 cards, slot 2 belongs to the second street and slot 3 to the third; a card not yet dealt
// belongs to none.
std::optional<HHStreet> HandBlockDisplay::streetOfBoardCard(int slot, const Plan& plan)
{
    for (const StreetPlan& played : plan.streets)
        if (std::ssize(played.boardSlice) > slot)
            return played.street;
    return std::nullopt;
}

// Counts every action up to and including the street, posts too. With 5 actions preflop and 3 on
// the flop, the flop gives 7. A street without actions gives the last action before it, and none
// is returned when nothing was done so far.
std::optional<std::int64_t> HandBlockDisplay::lastActionIndex(std::optional<HHStreet> street, const Plan& plan)
{
    if (!street)
        return std::nullopt;
    std::int64_t counted = 0;
    for (const StreetPlan& played : plan.streets) {
        // Stopping here relies on the plan listing its streets in playing order.
        if (played.street > *street)
            break;
        counted += std::int64_t(played.actions.size());
    }
    if (counted < 1)
        return std::nullopt;
    return counted - 1;
}

namespace {

// The seat of player i of n with the Hero at h: on an ellipse of half-axes 42 across and 40
// down, the Hero at the bottom centre and the others clockwise in plan order.
std::pair<double, double> feltPosition(std::size_t index, std::size_t count, std::size_t hero)
{
    // The count is added before the Hero's index is taken off because the values are unsigned and
    // would wrap: player 0 of 6 with the Hero at 4 gives 2. The count must be at least 1.
    const std::size_t around = (index + count - hero) % count;
    // The quarter turn puts step 0 at the bottom, as y grows downward: the Hero lands at (50, 90).
    // With four players the next one is half a turn from angle zero, at (8, 50) on the left.
    const double theta = 2 * std::numbers::pi * double(around) / double(count) + std::numbers::pi / 2;
    return {50 + 42 * std::cos(theta), 50 + 40 * std::sin(theta)};
}

std::size_t heroIndex(const Plan& plan)
{
    const auto hero =
        std::find_if(plan.players.begin(), plan.players.end(), [](const PlayerPlan& player) { return player.isHero; });
    // Without a Hero the first player takes the bottom seat.
    return hero == plan.players.end() ? 0 : std::size_t(hero - plan.players.begin());
}

// The seats in plan order with their names, marks, stacks and positions; cards, backs, folds and
// winners are the caller's.
std::vector<HandBlockDisplay::FeltSeat>
feltSeats(const Plan& plan, const std::map<std::string, HandBlockDisplay::Who>& who, const HandLedger& ledger)
{
    // Seats keep the order and number of the plan's players; feltState fills in the rest by the
    // same index.
    std::vector<HandBlockDisplay::FeltSeat> seats;
    const std::size_t hero = heroIndex(plan);
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const PlayerPlan& player = plan.players[i];
        HandBlockDisplay::FeltSeat seat;
        const auto found = who.find(player.playerID);
        if (found != who.end()) {
            seat.label = found->second.feltName;
            seat.renameTarget = found->second.renameTarget;
        } else {
            seat.label = player.playerID;
        }
        seat.isHero = player.isHero;
        seat.stack = HandBlockDisplay::bbNumber(ledger.stack(player.playerID), plan.bigBlindChips);
        std::tie(seat.x, seat.y) = feltPosition(i, plan.players.size(), hero);
        seat.isDealer = player.position == "BTN";
        seats.push_back(std::move(seat));
    }
    return seats;
}

} // namespace

// Shows the table after the given street, or at the end of the hand when the street is missing or
// wasn't played. Only the end has winners and the other players' shown cards.
HandBlockDisplay::FeltState HandBlockDisplay::feltState(const Plan& plan, const std::vector<Row>& rows,
                                                        std::optional<HHStreet> street, const Aliases& aliases,
                                                        const std::string& source)
{
    if (plan.players.empty() || rows.empty())
        return {};
    std::optional<HHStreet> target;
    if (street && std::any_of(plan.streets.begin(), plan.streets.end(),
                              [&](const StreetPlan& streetPlan) { return streetPlan.street == *street; }))
        target = street;

    HandLedger ledger(plan);
    for (const StreetPlan& streetPlan : plan.streets) {
        if (target && streetPlan.street > *target)
            continue;
        // The target street itself is played to its end too, so stacks and folds are those after
        // its last action.
        ledger.apply(streetPlan);
        ledger.closeStreet();
    }
    // Stopping at a street leaves the ledger unsettled, so no winnings are paid into the stacks
    // shown for it.
    if (!target)
        ledger.finish(plan);

    FeltState state;
    state.seats = feltSeats(plan, whoMap(plan, aliases, source), ledger);
    const std::map<std::string, std::string> wins =
        target ? std::map<std::string, std::string>{} : winTexts(plan, ledger);
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const PlayerPlan& player = plan.players[i];
        FeltSeat& seat = state.seats[i];
        seat.folded = ledger.folded.contains(player.playerID);
        // The Hero's cards are known throughout, while the others' stay hidden until the end so
        // that an earlier street doesn't give them away.
        if (player.isHero)
            seat.cards = player.holeCards;
        else if (!target)
            seat.cards = player.shownCards;
        // Backs stand for a hand still in play whose cards aren't shown, which includes a Hero
        // without recorded cards.
        seat.showsBacks = seat.cards.empty() && !seat.folded;
        seat.isWinner = !target && ledger.winnings.contains(player.playerID);
        if (const auto won = wins.find(player.playerID); seat.isWinner && won != wins.end())
            seat.wins = won->second;
    }
    // The check for empty rows at the top keeps this index from being -1. With no target it picks
    // the last row, so pot and title are those of the closing row if there is one.
    const Row& shown = rows[std::size_t(rowIndex(target, rows))];
    state.board = board(target, plan);
    state.pot = shown.pot;
    state.potChips = shown.potChips;
    state.bigBlindChips = plan.bigBlindChips;
    state.street = shown.title;
    return state;
}

// Shows the table before any rows exist, from the preflop street the entry engine derives. The
// street is left open, so the pot is read with its chips still in front of the players. Without
// aliases or a source, the seats get plain names and no rename target.
HandBlockDisplay::FeltState HandBlockDisplay::openingFeltState(const Plan& plan)
{
    if (plan.players.empty())
        return {};
    HandLedger ledger(plan);
    ledger.apply(HandEntryEngine::preflopStreet(plan));

    FeltState state;
    state.seats = feltSeats(plan, whoMap(plan, {}, {}), ledger);
    state.potChips = ledger.pot();
    state.pot = bbText(state.potChips, plan.moneyUnit == HHMoneyUnit::cents, plan.bigBlindChips);
    state.bigBlindChips = plan.bigBlindChips;
    state.street = "PREFLOP";
    return state;
}

} // namespace corvane
