/*
 * Turns a played hand into a flat list of captioned steps and rebuilds the table as it stood after
 * a given step. The step list is made once from the plan and its display rows; the other functions
 * take it with an index and look up streets and actions in the plan through the indices stored in
 * each step, so list and plan must belong together. A snapshot replays the chips from the start of
 * the hand through a fresh HandLedger, which lets steps be asked for in any order. The felt state
 * lays that snapshot over the display's own seats, and the position's seeding picks the index to
 * open at.
 */
#include "Corvane/hands/HandRail.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/hands/HandLedger.h"

#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>

namespace corvane {

namespace {

using Plan = SpotReplayStore::Plan;

std::string streetMark(HHStreet street)
{
    switch (street) {
    case HHStreet::preflop: return "P";
    case HHStreet::flop: return "F";
    case HHStreet::turn: return "T";
    case HHStreet::river: return "R";
    }
    return {};
}

// Changes ASCII letters only, independent of the locale; the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

std::string nameOf(const std::map<std::string, std::string>& names, const std::string& playerID)
{
    const auto found = names.find(playerID);
    return found == names.end() ? playerID : found->second;
}

// The amount is written in big blinds for posts, bets and raises; a call is worded without one.
std::string verbText(const SpotReplayStore::ActionPlan& action, std::int64_t bigBlind)
{
    const std::string amount = HandBlockDisplay::bbNumber(action.amountChips, bigBlind);
    switch (action.verb) {
    case ReplayVerb::post: return "posts " + amount;
    case ReplayVerb::fold: return "folds";
    case ReplayVerb::check: return "checks";
    case ReplayVerb::call: return "calls";
    case ReplayVerb::bet: return "bets " + amount;
    case ReplayVerb::raise: return "raises " + amount;
    }
    return {};
}

// Builds the closing step from the last display row. Its street index is one past the last street
// plan and its street stays empty, which is how the other functions recognise that it belongs to
// no street. With the title "HAND OVER" and one winning entry of who "BB" and text "12", the
// caption becomes "hand over — BB 12".
HandRail::Step endStep(const HandBlockDisplay::Row& last, std::size_t streetCount)
{
    HandRail::Step step;
    step.kind = HandRail::Kind::showdown;
    step.streetIndex = streetCount;
    step.mark = last.title == "HAND OVER" ? "End" : "SD";
    step.caption = lowered(last.title);
    std::string winners;
    for (const HandBlockDisplay::Entry& entry : last.entries) {
        if (!entry.isWinner)
            continue;
        if (!winners.empty())
            winners += " · ";
        winners += entry.who + " " + entry.text;
    }
    if (!winners.empty())
        step.caption += " — " + winners;
    return step;
}

} // namespace

std::vector<HandRail::Step> HandRail::steps(const Plan& plan, const std::vector<HandBlockDisplay::Row>& rows,
                                            const HandBlockDisplay::Aliases& aliases, const std::string& source)
{
    std::vector<Step> steps;
    if (plan.players.empty() || plan.streets.empty())
        return steps;
    const std::map<std::string, std::string> names = HandBlockDisplay::displayNames(plan, aliases, source);

    // The ante gets a step of its own only when the hand starts preflop, because that step is tied
    // to street plan 0 and carries the preflop mark.
    const auto antePayer = SpotReplayStore::bigBlindAntePayer(plan);
    const bool anteStep = antePayer && plan.streets.front().street == HHStreet::preflop;
    if (anteStep)
        steps.push_back({Kind::ante, 0, std::nullopt, HHStreet::preflop, "P",
                         nameOf(names, antePayer->playerID) + " posts ante " +
                             HandBlockDisplay::bbNumber(plan.anteChips, plan.bigBlindChips)});

    // The largest board seen so far. Board slices are cumulative, so a flop of 3 cards raises this
    // from 0 to 3 and a turn slice of 4 then captions only its fourth card.
    std::size_t dealt = 0;
    for (std::size_t i = 0; i < plan.streets.size(); ++i) {
        const SpotReplayStore::StreetPlan& played = plan.streets[i];
        // Whether this street's mark is already placed. The ante step holds the "P" of the first
        // street, and a deal step holds the mark of its own street; otherwise the first action
        // takes it.
        bool marked = played.street == HHStreet::preflop && anteStep && i == 0;
        if (played.street != HHStreet::preflop) {
            steps.push_back({Kind::deal, i, std::nullopt, played.street, streetMark(played.street),
                             dealCaption(played.street, played.boardSlice, dealt)});
            marked = true;
        }
        dealt = std::max(dealt, played.boardSlice.size());

        const std::vector<HandBlockDisplay::Entry> none;
        // A row is used only if it stands at the same index and names the same street. Otherwise
        // the empty list stands in, and the street's actions other than posts are captioned with
        // just the player's name.
        const std::vector<HandBlockDisplay::Entry>& entries =
            i < rows.size() && rows[i].street == played.street ? rows[i].entries : none;
        // Counts display entries separately from actions, since posts take no entry. After two
        // posts, the action at index 2 therefore reads entry 0; advancing on posts would pair
        // later actions with the wrong player.
        std::size_t nextEntry = 0;
        for (std::size_t j = 0; j < played.actions.size(); ++j) {
            const SpotReplayStore::ActionPlan& action = played.actions[j];
            Step step{
                action.verb == ReplayVerb::post ? Kind::post : Kind::action, i, j, played.street, std::nullopt, {}};
            if (!marked) {
                step.mark = streetMark(played.street);
                marked = true;
            }
            if (action.verb == ReplayVerb::post)
                step.caption = nameOf(names, action.playerID) + " " + verbText(action, plan.bigBlindChips);
            else if (nextEntry < entries.size())
                step.caption = entries[nextEntry++].who + " " + verbText(action, plan.bigBlindChips);
            else
                step.caption = nameOf(names, action.playerID);
            steps.push_back(std::move(step));
        }
    }
    // The last row is taken as the end of the hand only when there is exactly one row more than
    // there are streets; with any other count the list has no closing step.
    if (rows.size() == plan.streets.size() + 1)
        steps.push_back(endStep(rows.back(), plan.streets.size()));
    return steps;
}

// With 3 cards dealt and a board of 4, only the card at index 3 is appended. A board no longer
// than the dealt count leaves the bare street name.
std::string HandRail::dealCaption(HHStreet street, const std::vector<std::string>& board, std::size_t dealt)
{
    std::string caption(rawValue(street));
    for (std::size_t k = std::min(dealt, board.size()); k < board.size(); ++k)
        caption += " " + HandBlockDisplay::cardsWithSuitSymbols({board[k]});
    return caption;
}

std::string HandRail::stepLabel(const std::vector<Step>& steps, std::size_t index)
{
    if (index >= steps.size())
        return {};
    return steps[index].caption + " · " + std::string(NumberFormat::grouped(std::int64_t(index) + 1).view()) + "/" +
           std::string(NumberFormat::grouped(std::int64_t(steps.size())).view());
}

// The outer optional says whether the street changes, the inner one which street comes next. Going
// from a river step to the end gives a filled outer value holding an empty inner one, which
// callers must not mistake for no change.
std::optional<std::optional<HHStreet>> HandRail::streetChange(std::size_t from, std::size_t to,
                                                              const std::vector<Step>& steps)
{
    if (from >= steps.size() || to >= steps.size())
        return std::nullopt;
    if (steps[from].street == steps[to].street)
        return std::nullopt;
    return steps[to].street;
}

std::optional<std::int64_t> HandRail::cursorAction(const std::vector<Step>& steps, std::size_t index)
{
    if (index >= steps.size() || !steps[index].street)
        return std::nullopt;
    // Counts the steps up to and including this one that carry an action, and subtracts one for a
    // flat index. For an ante, two posts and a fold, step 3 gives 3 - 1 = 2, while step 0 has
    // counted nothing and gives none.
    const auto actions = std::count_if(steps.begin(), steps.begin() + std::ptrdiff_t(index) + 1,
                                       [](const Step& step) { return step.actionIndex.has_value(); });
    if (actions == 0)
        return std::nullopt;
    return std::int64_t(actions) - 1;
}

std::optional<HandRail::Move> HandRail::move(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Left: return Move::back;
    case Qt::Key_Right: return Move::forward;
    case Qt::Key_Space: return Move::playPause;
    default: return std::nullopt;
    }
}

std::string HandRail::speedLabel(double speed)
{
    const std::optional<NumberFormat::Decimal> value = NumberFormat::Decimal::of(speed);
    if (!value)
        return "—";
    return std::string(NumberFormat::decimal(*value, true).view()) + "×";
}

// Measuring every offered speed gives all pills one width, so switching speed does not shift the
// layout. At scale 1 a widest label of 20.3 gives 26.3, rounded up to 27.
double HandRail::speedPillWidth(double scale, const QFont& railFont)
{
    QFont font = railFont;
    font.setWeight(speedPillStyle.measuredWeight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, speedPillStyle.tracking * scale);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const double speed : speeds)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(speedLabel(speed))));
    return std::ceil(6 * scale + widest);
}

// Building the ledger already charges the antes, and the first street is opened before any step is
// walked, so that even a negative index shows the posted blinds.
HandRail::Snapshot HandRail::snapshot(const Plan& plan, const std::vector<Step>& steps, std::int64_t index)
{
    HandLedger ledger(plan);
    Snapshot shot;
    // The street plan the ledger has open. It starts at 0 because the first street was begun
    // above; beginning that street again at its first step would restart it.
    std::size_t open = 0;
    if (!plan.streets.empty()) {
        const SpotReplayStore::StreetPlan& first = plan.streets.front();
        ledger.begin(first.street, first.potChips, first.actions);
        shot.street = first.street;
    }
    // Turns the index into a number of steps: index 2 walks three, and anything past the end walks
    // them all. The negative test keeps the cast from wrapping.
    const std::size_t walked = index < 0 ? 0 : std::min(steps.size(), std::size_t(index) + 1);
    for (std::size_t k = 0; k < walked; ++k) {
        const Step& step = steps[k];
        // Opens a street on the first step that belongs to it, before that step is applied.
        // Beginning it also closes the previous street, which hands back uncalled chips.
        if (step.kind != Kind::showdown && step.streetIndex != open && step.streetIndex < plan.streets.size()) {
            const SpotReplayStore::StreetPlan& played = plan.streets[step.streetIndex];
            ledger.begin(played.street, played.potChips, played.actions);
            open = step.streetIndex;
        }
        switch (step.kind) {
        // Only the display fields change here; the ledger took the ante when it was constructed,
        // and charging it again would count it twice.
        case Kind::ante: {
            shot.street = plan.streets.empty() ? std::nullopt : std::optional(plan.streets.front().street);
            const auto payer = SpotReplayStore::bigBlindAntePayer(plan);
            shot.acting = payer ? std::optional(payer->playerID) : std::nullopt;
            break;
        }
        case Kind::post:
        case Kind::action:
            if (step.streetIndex < plan.streets.size() && step.actionIndex &&
                *step.actionIndex < plan.streets[step.streetIndex].actions.size()) {
                const SpotReplayStore::StreetPlan& played = plan.streets[step.streetIndex];
                const SpotReplayStore::ActionPlan& action = played.actions[*step.actionIndex];
                shot.street = played.street;
                shot.acting = action.playerID;
                ledger.apply(action);
            }
            break;
        case Kind::deal:
            if (step.streetIndex < plan.streets.size()) {
                shot.board = plan.streets[step.streetIndex].boardSlice;
                shot.street = plan.streets[step.streetIndex].street;
            }
            shot.acting.reset();
            break;
        case Kind::showdown:
            // Closes the last street and pays the winners, so this must come after all actions.
            // Until then the winnings are empty and no seat is a winner.
            ledger.finish(plan);
            for (const SpotReplayStore::PlayerPlan& player : plan.players)
                if (!player.shownCards.empty())
                    shot.shown[player.playerID] = player.shownCards;
            shot.street.reset();
            shot.acting.reset();
            break;
        }
    }
    for (const SpotReplayStore::PlayerPlan& player : plan.players) {
        shot.stacks.emplace(player.playerID, ledger.stack(player.playerID));
        if (!ledger.folded.contains(player.playerID))
            shot.alive.insert(player.playerID);
    }
    // The ledger sums in 128 bits; value() clamps each amount to the 64-bit range of the snapshot.
    for (const auto& [player, chips] : ledger.streetCommitted)
        shot.committed[player] = chips.value();
    for (const auto& [player, chips] : ledger.winnings)
        shot.winners[player] = chips.value();
    shot.pot = ledger.pot();
    return shot;
}

std::optional<SpotReplayStore::StreetPlan> HandRail::streetPlan(const Plan& plan, const std::vector<Step>& steps,
                                                                std::int64_t index)
{
    // Must come before the clamp: with no steps the upper bound would be -1, below the lower bound
    // of 0, which std::clamp does not allow.
    if (steps.empty())
        return std::nullopt;
    const Step& step = steps[std::size_t(std::clamp<std::int64_t>(index, 0, std::int64_t(steps.size()) - 1))];
    if (step.kind == Kind::showdown || step.streetIndex >= plan.streets.size())
        return std::nullopt;
    return plan.streets[step.streetIndex];
}

// Plays the whole street in a fresh ledger whatever the step, so the result stays the same
// throughout the street while bets are shown at the seats. A stated pot of 150 with 50 and 100
// posted leaves 0 in the middle; a stated 600 without posts leaves 600. When no pot is stated, the
// posted chips cancel out and the carried pot remains.
std::optional<std::int64_t> HandRail::middlePot(const Plan& plan, const std::vector<Step>& steps, std::int64_t index)
{
    const std::optional<SpotReplayStore::StreetPlan> played = streetPlan(plan, steps, index);
    if (!played)
        return std::nullopt;
    HandLedger ledger(plan);
    ledger.apply(*played);
    const HandLedger::Chips opening = ledger.opening ? *ledger.opening : ledger.carried + ledger.posted;
    return (opening - ledger.posted).value();
}

std::optional<std::string> HandRail::nextToAct(const Plan& plan, const std::vector<Step>& steps, std::int64_t index)
{
    // Every negative index is raised to -1 first, so -5 and -1 both look at step 0.
    const std::int64_t after = std::max<std::int64_t>(index, -1) + 1;
    if (after >= std::int64_t(steps.size()))
        return std::nullopt;
    const Step& step = steps[std::size_t(after)];
    // An ante step also gives none here, since only posts and actions name a player through an
    // action index.
    if ((step.kind != Kind::action && step.kind != Kind::post) || !step.actionIndex ||
        step.streetIndex >= plan.streets.size() || *step.actionIndex >= plan.streets[step.streetIndex].actions.size())
        return std::nullopt;
    return plan.streets[step.streetIndex].actions[*step.actionIndex].playerID;
}

std::string HandRail::potText(const Plan& plan, const std::vector<Step>& steps, std::int64_t index,
                              const HandBlockDisplay::FeltState& base)
{
    const std::optional<std::int64_t> middle = middlePot(plan, steps, index);
    if (!middle)
        return base.pot;
    return HandBlockDisplay::bbText(*middle, plan.moneyUnit == HHMoneyUnit::cents, plan.bigBlindChips);
}

// Starts from the display's felt for the snapshot's street, then overwrites what depends on the
// exact step.
HandBlockDisplay::FeltState HandRail::feltState(const Plan& plan, const std::vector<HandBlockDisplay::Row>& rows,
                                                const std::vector<Step>& steps, std::int64_t index,
                                                const HandBlockDisplay::Aliases& aliases, const std::string& source)
{
    const Snapshot shot = snapshot(plan, steps, index);
    HandBlockDisplay::FeltState state = HandBlockDisplay::feltState(plan, rows, shot.street, aliases, source);
    // Seats and players are paired by index below, so with differing counts the base state is
    // returned unchanged.
    if (state.seats.size() != plan.players.size())
        return state;
    const auto amount = [&plan](std::int64_t chips) { return HandBlockDisplay::bbNumber(chips, plan.bigBlindChips); };
    const auto read = [](const std::map<std::string, std::int64_t>& chips, const std::string& player) {
        const auto found = chips.find(player);
        return found == chips.end() ? std::int64_t(0) : found->second;
    };
    const std::optional<std::string> next = nextToAct(plan, steps, index);
    for (std::size_t i = 0; i < plan.players.size(); ++i) {
        const SpotReplayStore::PlayerPlan& player = plan.players[i];
        HandBlockDisplay::FeltSeat& seat = state.seats[i];
        seat.isNextToAct = next == player.playerID;
        seat.stack = amount(read(shot.stacks, player.playerID));
        seat.folded = !shot.alive.contains(player.playerID);
        // The hero's cards are visible at every step. Other hands appear only once the snapshot
        // has reached the end, the one step that fills the shown cards; clearing the rest removes
        // whatever the base state held.
        if (seat.isHero)
            seat.cards = player.holeCards;
        else if (const auto shown = shot.shown.find(player.playerID); shown != shot.shown.end())
            seat.cards = shown->second;
        else
            seat.cards.clear();
        // Needs the fold and the cards settled above: backs are drawn for a player still in whose
        // cards are not visible.
        seat.showsBacks = !seat.folded && seat.cards.empty();
        seat.isActing = shot.acting == player.playerID;
        seat.betChips = read(shot.committed, player.playerID);
        seat.bet = seat.betChips < 1 ? std::string() : amount(seat.betChips);
        seat.isWinner = shot.winners.contains(player.playerID);
    }
    state.board = shot.board;
    // Passing the state as its own base keeps its pot text at the end of the hand, where there is
    // no middle pot; the chip amount below is kept in the same way.
    state.pot = potText(plan, steps, index, state);
    if (const std::optional<std::int64_t> middle = middlePot(plan, steps, index))
        state.potChips = *middle;
    return state;
}

std::vector<HandRail::Step> HandRail::steps(const HandBlockContent& content)
{
    return steps(content.plan, content.rows, content.aliases, content.aliasSource);
}

HandBlockDisplay::FeltState HandRail::feltState(const HandBlockContent& content, const std::vector<Step>& steps,
                                                std::int64_t index)
{
    return feltState(content.plan, content.rows, steps, index, content.aliases, content.aliasSource);
}

void HandRailPosition::seed(const std::optional<Uuid>& spotID, std::optional<HHStreet> cursorStreet,
                            const std::vector<HandRail::Step>& steps, std::optional<std::int64_t> cursorAction)
{
    // An empty list changes nothing, not even the seeded flag, so a later call with real steps
    // still seeds.
    if (steps.empty())
        return;
    // Keeps the user's place only while spot, street and action all match the last seeding and the
    // index still fits the list.
    if (seeded && spot == spotID && cursor == cursorStreet && action == cursorAction && index < steps.size())
        return;
    seeded = true;
    spot = spotID;
    cursor = cursorStreet;
    action = cursorAction;
    // The fallback is the last step; it stands when the cursor names no street or when no step
    // belongs to that street.
    index = steps.size() - 1;
    if (!cursorStreet)
        return;
    std::optional<std::size_t> streetEnd;
    std::optional<std::size_t> atAction;
    // Later matches overwrite earlier ones, so both values end at the latest fitting step. With an
    // ante, two posts and three actions preflop, cursor action 3 selects step 4, while the
    // street's end is step 5.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        if (steps[k].street != cursorStreet)
            continue;
        streetEnd = k;
        // A step before the hand's first action stands at or before any action.
        if (cursorAction && HandRail::cursorAction(steps, k).value_or(-1) <= *cursorAction)
            atAction = k;
    }
    if (const std::optional<std::size_t> found = atAction ? atAction : streetEnd)
        index = *found;
}

} // namespace corvane
