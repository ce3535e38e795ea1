/*
 * Turns a parsed hand into the plan of a spot: its name, board slots, retained opponents and a
 * replay with players, streets and pots. spotPlan is the entry that gathers these; replayPlan
 * builds the players first, then takes each street's pot from streetPots, and settles the ante
 * format last because that needs the players' positions. Players are tied together across seats,
 * actions and shows by name, so a name has to be unique within a hand. Nothing is kept between
 * calls; the chip ledger lives only inside streetPots.
 */
#include "Corvane/hands/HHImportAssembly.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HandLedger.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <sstream>

namespace corvane {

namespace ImportDates {

namespace {

// Keeps the last two digits and pads with a zero: 7 gives "07", 123 gives "23".
std::string twoDigits(unsigned value)
{
    return {char('0' + value / 10 % 10), char('0' + value % 10)};
}

// Floors rather than truncates, so a time before 1970 still falls on its own day. Days are counted
// in UTC, with no time zone applied.
std::chrono::year_month_day dayOf(std::chrono::sys_seconds time)
{
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(time));
}

} // namespace

std::string clock(std::chrono::sys_seconds time)
{
    // Taking away the floored day leaves the time since midnight, which is never negative. Seconds
    // are dropped, not rounded: 23:59:59 gives "23:59".
    const std::chrono::hh_mm_ss parts(time - std::chrono::floor<std::chrono::days>(time));
    return twoDigits(unsigned(parts.hours().count())) + ":" + twoDigits(unsigned(parts.minutes().count()));
}

std::string isoDay(std::chrono::sys_seconds time)
{
    const auto day = dayOf(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()), unsigned(day.day()));
    return text;
}

std::string shortDay(std::chrono::sys_seconds time)
{
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto day = dayOf(time);
    // Adding 11 modulo 12 turns month 1 into index 0 and month 12 into index 11, and keeps the
    // index inside the array for any month value.
    return std::string(months[(unsigned(day.month()) + 11) % 12]) + " " + std::to_string(unsigned(day.day()));
}

} // namespace ImportDates

namespace HHImportAssembly {

namespace {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;
using SpotReplayStore::StreetPlan;

// Preflop 0 to river 3.
int lastBoardStreet(const ParsedHand& hand)
{
    return int(finalStreet(hand));
}

std::string streetWord(const ParsedHand& hand)
{
    return std::string(rawValue(finalStreet(hand)));
}

std::string joined(const std::vector<std::string>& texts)
{
    std::string result;
    for (const std::string& text : texts)
        result += text;
    return result;
}

// Antes have no verb, so replayPlan leaves them out of a street's actions; their chips still reach
// the pots through streetPots. Both blinds become the same post verb.
std::optional<ReplayVerb> verbOf(ParsedAction::Kind kind)
{
    switch (kind) {
    case ParsedAction::Kind::postAnte: return std::nullopt;
    case ParsedAction::Kind::postSmallBlind:
    case ParsedAction::Kind::postBigBlind: return ReplayVerb::post;
    case ParsedAction::Kind::fold: return ReplayVerb::fold;
    case ParsedAction::Kind::check: return ReplayVerb::check;
    case ParsedAction::Kind::call: return ReplayVerb::call;
    case ParsedAction::Kind::bet: return ReplayVerb::bet;
    case ParsedAction::Kind::raise: return ReplayVerb::raise;
    }
    return std::nullopt;
}

bool isPosting(ParsedAction::Kind kind)
{
    return kind == ParsedAction::Kind::postAnte || kind == ParsedAction::Kind::postSmallBlind ||
           kind == ParsedAction::Kind::postBigBlind;
}

// False takes three things at once: a hero seat, a preflop fold by that player and at least one
// retained opponent.
bool heroKeepsSeat(const ParsedHand& hand, const std::vector<ParsedSeat>& retained)
{
    const auto hero = heroName(hand);
    return !(hero && foldStreet(*hero, hand) == HHStreet::preflop && !retained.empty());
}

} // namespace

SpotPlan spotPlan(const ParsedHand& hand, const std::map<std::string, std::string>& sourceFiles,
                  const std::string& defaultFileName, std::chrono::sys_seconds importedAt)
{
    const std::vector<ParsedSeat> retained = villains(hand);
    const auto count = std::int64_t(retained.size());
    SpotPlan plan;
    plan.name = defaultName(hand);
    plan.boardSlots = hand.board();
    // Pads a short board to five slots; a longer one is left uncut.
    if (plan.boardSlots.size() < 5)
        plan.boardSlots.resize(5);
    // At most three opponents get a slot, while all their names are listed below. Five retained
    // give 3 slots and an overflow of 2; exactly three give an overflow of 0.
    plan.villainSlotCount = std::min<std::int64_t>(count, 3);
    for (const ParsedSeat& seat : retained)
        plan.seatedVillainNames.push_back(seat.name);
    plan.overflowCount = count >= 3 ? count - 3 : 0;
    const auto file = sourceFiles.find(hand.id);
    plan.sourceFileName = file != sourceFiles.end() ? file->second : defaultFileName;
    plan.handID = hand.id;
    plan.gameTitle = hand.gameTitle;
    plan.gameKindRaw = hand.gameKind == HHGameKind::cash ? "cash" : "tournament";
    plan.handDate = hand.timestamp;
    plan.importedAt = importedAt;
    plan.heroPresent = heroKeepsSeat(hand, retained);
    plan.replay = replayPlan(hand);
    return plan;
}

std::vector<std::string> heroCardTexts(const std::vector<std::string>& cards)
{
    if (cards.size() != 2)
        return cards;
    const auto first = Card::from(cards[0]);
    const auto second = Card::from(cards[1]);
    // Unreadable or identical cards go back as they came, so a combo is only built from two
    // different cards.
    if (!first || !second || *first == *second)
        return cards;
    const HandCombo combo(*first, *second);
    // Order and spelling come from the combo, not from the input.
    return {combo.card1().description(), combo.card2().description()};
}

HHStreet finalStreet(const ParsedHand& hand)
{
    // Goes by the number of board cards alone, not by the actions: an all-in on the flop that runs
    // out to five cards ends on the river.
    const std::size_t cards = hand.board().size();
    return cards < 3 ? HHStreet::preflop : cards == 3 ? HHStreet::flop : cards == 4 ? HHStreet::turn : HHStreet::river;
}

std::vector<HHStreet> streetsPresent(const ParsedHand& hand)
{
    std::vector<HHStreet> streets{HHStreet::preflop};
    // Unlike finalStreet, this looks at each street's own cards, and a flop counts only with
    // exactly three.
    if (hand.flop.size() == 3)
        streets.push_back(HHStreet::flop);
    if (hand.turn)
        streets.push_back(HHStreet::turn);
    if (hand.river)
        streets.push_back(HHStreet::river);
    return streets;
}

// The slice is cumulative: the turn gives the flop's cards plus its own, not the turn card alone.
std::vector<std::string> boardSlice(const ParsedHand& hand, HHStreet through)
{
    switch (through) {
    case HHStreet::preflop: return {};
    case HHStreet::flop: return hand.flop;
    case HHStreet::turn: {
        std::vector<std::string> cards = hand.flop;
        if (hand.turn)
            cards.push_back(*hand.turn);
        return cards;
    }
    case HHStreet::river: return hand.board();
    }
    return {};
}

// Maps each street to the pot at its start. The actions are walked twice: first the antes and
// blinds, which make up the preflop pot, then everything else, with an entry written whenever the
// street changes.
std::map<HHStreet, std::int64_t> streetPots(const ParsedHand& hand)
{
    std::map<std::string, std::int64_t> starting;
    for (const ParsedSeat& seat : hand.seats)
        starting.emplace(seat.name, seat.chips);
    HandLedger ledger(std::move(starting));
    ledger.street = HHStreet::preflop;
    ledger.opening.reset();

    for (const ParsedAction& action : hand.actions) {
        const std::int64_t amount = action.amount.value_or(0);
        if (action.kind == ParsedAction::Kind::postAnte) {
            // Antes bypass post: what capped returns is added to the player's total and straight
            // to carried, while blinds go through the ledger's own posting.
            const HandLedger::Chips charge = ledger.capped(amount, action.player);
            ledger.totalCommitted[action.player] += charge;
            ledger.carried += charge;
        } else if (isPosting(action.kind)) {
            ledger.post(action.player, amount);
        }
    }
    std::map<HHStreet, std::int64_t> pots;
    // An opening set during the postings takes precedence; otherwise 80 carried and 150 posted
    // give 230.
    pots[HHStreet::preflop] = ledger.opening.value_or(ledger.carried + ledger.posted).value();

    for (const ParsedAction& action : hand.actions) {
        // Already charged in the first pass; counting them again would double the blinds and
        // antes.
        if (isPosting(action.kind))
            continue;
        // Actions have to come grouped by street, since going back to an earlier one would
        // overwrite its entry.
        if (!ledger.street || *ledger.street != action.street) {
            // Closing comes before the pot is read, so the new street's entry reflects what
            // closing did to posted and carried.
            ledger.closeStreet();
            ledger.street = action.street;
            ledger.opening.reset();
            pots[action.street] = (ledger.posted + ledger.carried).value();
        }
        const std::int64_t amount = action.amount.value_or(0);
        switch (action.kind) {
        case ParsedAction::Kind::fold: ledger.folded.insert(action.player); break;
        case ParsedAction::Kind::call:
        case ParsedAction::Kind::bet: ledger.add(action.player, amount); break;
        case ParsedAction::Kind::raise: ledger.raise(action.player, amount); break;
        default: break;
        }
    }
    ledger.closeStreet();
    const std::int64_t finalPot = ledger.pot();
    // Streets without any action have no entry yet, as after an all-in, and get the final pot.
    // emplace leaves the entries already written alone.
    for (const HHStreet street : streetsPresent(hand))
        pots.emplace(street, finalPot);
    return pots;
}

// Gives the ante total only when the player in the big blind posted all the antes; one ante from
// anyone else means none. Needs the plan's players with their positions filled in.
std::optional<std::int64_t> bigBlindAnte(const ParsedHand& hand, const SpotReplayStore::Plan& plan)
{
    const auto bigBlind = std::ranges::find(plan.players, "BB", &SpotReplayStore::PlayerPlan::position);
    if (bigBlind == plan.players.end())
        return std::nullopt;
    std::optional<std::int64_t> posted;
    for (const ParsedAction& action : hand.actions) {
        if (action.kind != ParsedAction::Kind::postAnte)
            continue;
        if (action.player != bigBlind->playerID)
            return std::nullopt;
        // Stays empty until the first ante, so a hand without antes also gives none and keeps the
        // per-player format.
        posted = posted.value_or(0) + action.amount.value_or(0);
    }
    return posted;
}

std::int64_t anteChips(const ParsedHand& hand)
{
    if (hand.ante != 0)
        return hand.ante;
    // Without a stated ante the largest posting stands in, because a short stack may post less:
    // 10, 10 and 4 give 10.
    std::int64_t largest = 0;
    for (const ParsedAction& action : hand.actions)
        if (action.kind == ParsedAction::Kind::postAnte)
            largest = std::max(largest, action.amount.value_or(0));
    return largest;
}

std::optional<SpotReplayStore::Plan> replayPlan(const ParsedHand& hand)
{
    if (hand.seats.empty())
        return std::nullopt;
    Plan plan;
    plan.smallBlindChips = hand.smallBlind;
    plan.bigBlindChips = hand.bigBlind;
    plan.anteChips = anteChips(hand);
    plan.anteFormat = HHAnteFormat::perPlayer;
    plan.moneyUnit = hand.moneyUnit;
    plan.tableID = hand.tableID;
    plan.tournamentNumber = hand.tournamentNumber;
    plan.level = hand.level.value_or(0);

    std::map<std::int64_t, std::string> positions;
    // Without a button the map stays empty and no player is given a position below.
    if (hand.buttonSeat) {
        std::vector<std::int64_t> numbers;
        for (const ParsedSeat& seat : hand.seats)
            numbers.push_back(seat.number);
        positions = positionsBySeat(numbers, *hand.buttonSeat);
    }
    const auto hero = heroName(hand);
    std::map<std::string, std::vector<std::string>> shown;
    for (const ParsedShow& show : hand.shows)
        if (!show.cards.empty())
            shown[show.player] = show.cards;
    for (const ParsedSeat& seat : hand.seats) {
        SpotReplayStore::PlayerPlan player;
        player.playerID = seat.name;
        player.seat = seat.number;
        if (const auto position = positions.find(seat.number); position != positions.end())
            player.position = position->second;
        player.startingStackChips = seat.chips;
        player.isHero = seat.number == hand.heroSeat;
        if (hero && *hero == seat.name)
            player.holeCards = hand.heroCards;
        if (const auto cards = shown.find(seat.name); cards != shown.end())
            player.shownCards = cards->second;
        plan.players.push_back(std::move(player));
    }

    const auto pots = streetPots(hand);
    for (const HHStreet street : streetsPresent(hand)) {
        StreetPlan streetPlan;
        streetPlan.street = street;
        streetPlan.boardSlice = boardSlice(hand, street);
        if (const auto pot = pots.find(street); pot != pots.end())
            streetPlan.potChips = pot->second;
        // Each street picks its own actions out of the full list, which keeps them in hand order.
        // Actions on a street that streetsPresent does not return end up in no street plan.
        for (const ParsedAction& action : hand.actions) {
            const auto verb = verbOf(action.kind);
            if (action.street == street && verb)
                streetPlan.actions.push_back({action.player, *verb, action.amount.value_or(0), action.isAllIn});
        }
        plan.streets.push_back(std::move(streetPlan));
    }
    for (const ParsedWinner& winner : hand.winners)
        plan.winners.push_back({winner.player, winner.amount});
    // Has to follow the player loop, whose positions it searches. It replaces both the amount and
    // the per-player format set at the top.
    if (const auto ante = bigBlindAnte(hand, plan)) {
        plan.anteChips = *ante;
        plan.anteFormat = HHAnteFormat::bigBlind;
    }
    return plan;
}

std::string defaultName(const ParsedHand& hand)
{
    std::string stakes;
    if (hand.gameKind == HHGameKind::cash) {
        const std::string big(NumberFormat::dollars(hand.bigBlind).view());
        // Drops the first character of the big blind's text so that the currency sign appears
        // once: "$0.50" and "$1" become "$0.50/1". The min keeps substr within an empty text.
        stakes = std::string(NumberFormat::dollars(hand.smallBlind).view()) + "/" +
                 big.substr(std::min<std::size_t>(1, big.size()));
    } else {
        stakes = tournamentStakes(hand.gameTitle);
    }
    std::string name;
    // Empty parts are left out together with their separator, so a hand without hero cards starts
    // with the street.
    for (const std::string& part : {joined(heroCardTexts(hand.heroCards)), streetWord(hand), stakes}) {
        if (part.empty())
            continue;
        if (!name.empty())
            name += " \u00B7 ";
        name += part;
    }
    return name;
}

// Ends in the hand's time of day where defaultName has the stakes, so hands with equal cards and
// final street still differ when their minutes do.
std::string clockName(const ParsedHand& hand)
{
    return joined(heroCardTexts(hand.heroCards)) + " \u00B7 " + streetWord(hand) + " \u00B7 " +
           ImportDates::clock(hand.timestamp);
}

std::vector<ParsedSeat> villains(const ParsedHand& hand)
{
    const auto hero = heroName(hand);
    const int last = lastBoardStreet(hand);
    std::vector<std::pair<int, ParsedSeat>> retained;
    for (const ParsedSeat& seat : hand.seats) {
        if (hero && seat.name == *hero)
            continue;
        const auto folded = foldStreet(seat.name, hand);
        // A player who never folded counts as 4, one past the river's 3. With a river board, a
        // fold on the turn (2) drops out and a fold on the river (3) stays; with no board everyone
        // but the hero stays.
        const int depth = folded ? int(*folded) : 4;
        if (depth >= last)
            retained.emplace_back(depth, seat);
    }
    // Those who stayed longest come first, and the stable sort keeps seat order among equals.
    // spotPlan's names follow this order.
    std::ranges::stable_sort(retained, [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ParsedSeat> seats;
    for (auto& entry : retained)
        seats.push_back(std::move(entry.second));
    return seats;
}

std::optional<std::string> heroName(const ParsedHand& hand)
{
    const auto seat = std::ranges::find(hand.seats, hand.heroSeat, &ParsedSeat::number);
    if (seat == hand.seats.end())
        return std::nullopt;
    return seat->name;
}

// The first fold under that name decides; none means the player never folded, which villains ranks
// above every street.
std::optional<HHStreet> foldStreet(const std::string& player, const ParsedHand& hand)
{
    for (const ParsedAction& action : hand.actions)
        if (action.kind == ParsedAction::Kind::fold && action.player == player)
            return action.street;
    return std::nullopt;
}

// Builds a short label from the initials of the first two words and the buy-in: "Daily Deep $55
// Turbo" gives "DD $55".
std::string tournamentStakes(const std::string& gameTitle)
{
    std::istringstream words(gameTitle);
    std::string word;
    QString initials;
    std::string buyIn;
    int taken = 0;
    while (words >> word) {
        // A word with a dollar sign does not use up one of the two initials, and a later one
        // replaces an earlier one.
        if (word.starts_with('$')) {
            buyIn = word;
        } else if (taken < 2) {
            ++taken;
            const QString text = QString::fromStdString(word);
            // A character outside the basic plane takes two UTF-16 units; taking just one would
            // leave half a character.
            initials += text.left(text.at(0).isHighSurrogate() ? 2 : 1).toUpper();
        }
    }
    std::string label = initials.toStdString();
    if (!buyIn.empty())
        label += (label.empty() ? "" : " ") + buyIn;
    return label;
}

} // namespace HHImportAssembly

} // namespace corvane
