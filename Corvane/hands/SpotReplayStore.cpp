/*
 * Converts between stored replay rows and plain plans, and works out what follows from a plan,
 * such as the final pot and who pays which ante. attach replaces a spot's replay with rows made
 * from a plan, and plan reads rows back in a settled order. The pot comes from a callable handed
 * in, both when a replay is attached and when the backfill later fills in zeros. For a replay with
 * streets, a stored pot of 0 therefore marks one the backfill will try.
 */
#include "Corvane/hands/SpotReplayStore.h"

#include "Corvane/hands/HandLedger.h"
#include "Corvane/hands/PlayedHandSession.h"
#include "Corvane/hands/PlayedHandStore.h"
#include "CorvanePersistence/library/RecordOrder.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayFields.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <tuple>

namespace corvane::SpotReplayStore {

namespace {

// The number of known streets, used as an index that sorts behind theirs.
constexpr int unknownStreet = int(allHHStreets.size());

// Looks at the blinds, the ante, starting stacks, street pots, action amounts and winnings; zero
// passes. finalPot uses it to refuse a plan before the ledger settles it.
bool hasNegativeAmount(const Plan& plan)
{
    const auto negative = [](std::int64_t amount) { return amount < 0; };
    return negative(plan.smallBlindChips) || negative(plan.bigBlindChips) || negative(plan.anteChips) ||
           std::ranges::any_of(plan.players, [&](const auto& p) { return negative(p.startingStackChips); }) ||
           std::ranges::any_of(plan.streets,
                               [&](const auto& street) {
                                   return negative(street.potChips) ||
                                          std::ranges::any_of(street.actions, [&](const ActionPlan& action) {
                                              return negative(action.amountChips);
                                          });
                               }) ||
           std::ranges::any_of(plan.winners, [&](const auto& w) { return negative(w.amountChips); });
}

PlayerPlan playerPlan(const ReplayPlayer& player)
{
    return {player.playerID(), player.seat(),      player.position(),  player.startingStackChips(),
            player.isHero(),   player.holeCards(), player.shownCards()};
}

StreetPlan streetPlan(const ReplayStreet& street)
{
    StreetPlan plan;
    // An unknown street name turns into preflop in the plan, yet its row keeps its place at the
    // end, because streetsInOrder sorts by the stored name.
    plan.street = hhStreetFromRaw(street.streetRaw()).value_or(HHStreet::preflop);
    plan.boardSlice = street.boardSlice();
    plan.potChips = street.potChips();
    // The plan has no index field for actions: their place in the vector is their order, so the
    // rows are put in order first.
    for (const auto& action : RecordOrder::actions(street.actions()))
        plan.actions.push_back(
            {action->playerID(), ReplayFields::verb(action->verbRaw()), action->amountChips(), action->isAllIn()});
    return plan;
}

// Street order, with the rows of an unknown name after the river, ordered by that name.
std::vector<std::shared_ptr<ReplayStreet>> streetsInOrder(const SpotReplay::Streets& streets)
{
    // Sorts a copy of the list, so the replay's own list keeps its order; a replay without a list
    // gives an empty one.
    auto sorted = streets.value_or(std::vector<std::shared_ptr<ReplayStreet>>{});
    // Known streets share an empty second key, so two rows of the same street compare equal and
    // the stable sort keeps them as they were stored.
    std::ranges::stable_sort(sorted, {}, [](const std::shared_ptr<ReplayStreet>& street) {
        const int index = streetIndex(street->streetRaw());
        return std::make_tuple(index, index == unknownStreet ? street->streetRaw() : std::string());
    });
    return sorted;
}

// The first player, in plan order, labelled exactly "BB".
const PlayerPlan* firstBigBlind(const Plan& plan)
{
    // The pointer leads into plan.players and holds only as long as that vector is left alone.
    const auto found =
        std::ranges::find_if(plan.players, [](const PlayerPlan& player) { return player.position == "BB"; });
    return found == plan.players.end() ? nullptr : &*found;
}

// Makes one row for each part of the plan and inserts it in the context, then hands each parent
// its finished list. Nothing is saved here, and the final pot is left to attach.
std::shared_ptr<SpotReplay> newReplay(const Plan& plan, ModelContext& context)
{
    auto replay = std::make_shared<SpotReplay>(plan.smallBlindChips, plan.bigBlindChips, plan.anteChips,
                                               std::string(rawValue(plan.anteFormat)),
                                               std::string(rawValue(plan.moneyUnit)), plan.tableID,
                                               plan.tournamentNumber, ReplayFields::cursorStreetText(plan.cursorStreet),
                                               plan.level, ReplayFields::cursorActionValue(plan.cursorAction), 0);
    context.insert(replay);

    std::vector<std::shared_ptr<ReplayPlayer>> players;
    for (const auto& player : plan.players) {
        players.push_back(std::make_shared<ReplayPlayer>(player.playerID, player.seat, player.position,
                                                         player.startingStackChips, player.isHero, player.holeCards,
                                                         player.shownCards));
        context.insert(players.back());
    }
    replay->setPlayers(std::move(players));

    std::vector<std::shared_ptr<ReplayStreet>> streets;
    for (const auto& street : plan.streets) {
        auto row =
            std::make_shared<ReplayStreet>(std::string(rawValue(street.street)), street.boardSlice, street.potChips);
        context.insert(row);
        std::vector<std::shared_ptr<ReplayAction>> actions;
        for (std::size_t i = 0; i < street.actions.size(); ++i) {
            const auto& action = street.actions[i];
            // The action's place in its street is stored with it, starting again at 0 for each
            // street, so the order can be restored when the rows are read back.
            actions.push_back(std::make_shared<ReplayAction>(action.playerID, std::string(rawValue(action.verb)),
                                                             action.amountChips, action.isAllIn, std::int64_t(i)));
            context.insert(actions.back());
        }
        row->setActions(std::move(actions));
        streets.push_back(std::move(row));
    }
    replay->setStreets(std::move(streets));

    std::vector<std::shared_ptr<ReplayWinner>> winners;
    for (const auto& winner : plan.winners) {
        winners.push_back(std::make_shared<ReplayWinner>(winner.playerID, winner.amountChips));
        context.insert(winners.back());
    }
    replay->setWinners(std::move(winners));
    return replay;
}

} // namespace

Plan plan(const SpotReplay& replay)
{
    Plan plan;
    plan.smallBlindChips = replay.smallBlindChips();
    plan.bigBlindChips = replay.bigBlindChips();
    plan.anteChips = replay.anteChips();
    plan.anteFormat = ReplayFields::anteFormat(replay.anteFormatRaw());
    plan.moneyUnit = ReplayFields::moneyUnit(replay.moneyUnitRaw());
    plan.tableID = replay.tableID();
    plan.tournamentNumber = replay.tournamentNumber();
    plan.cursorStreet = ReplayFields::cursorStreet(replay.cursorStreetRaw());
    plan.cursorAction = ReplayFields::cursorAction(replay.cursorAction());
    plan.level = replay.level();
    // Players, streets and winners are put in order before they are copied. The order of players
    // matters later: the first one labelled "BB" is taken as the big blind.
    for (const auto& player : RecordOrder::players(replay.players()))
        plan.players.push_back(playerPlan(*player));
    for (const auto& street : streetsInOrder(replay.streets()))
        plan.streets.push_back(streetPlan(*street));
    for (const auto& winner : RecordOrder::winners(replay.winners()))
        plan.winners.push_back({winner->playerID(), winner->amountChips()});
    return plan;
}

std::optional<std::int64_t> finalPot(const Plan& plan)
{
    // Refused before settling, so the ledger never works on a negative amount from here.
    if (hasNegativeAmount(plan))
        return std::nullopt;
    const HandLedger ledger = HandLedger::settled(plan);
    // Asked before the pot is read, because a pot beyond 64 bits has no usable value; the caller
    // gets none instead of a wrong number.
    if (ledger.mPotLeft64Bits)
        return std::nullopt;
    return ledger.pot();
}

std::shared_ptr<SpotReplay> attach(const Plan& plan, SpotModel& spot, PlayedHandStore& store, bool writeNow,
                                   const FinalPot& pot)
{
    ModelContext& context = store.mainContext();
    // The earlier replay is removed from the context rather than merely unlinked when the spot is
    // given the new one.
    if (const auto& old = spot.replay())
        context.remove(*old);
    auto replay = newReplay(plan, context);
    // Without streets the pot is not asked for. A pot that cannot be worked out is stored as 0,
    // which leaves the replay among those the backfill picks up.
    if (!plan.streets.empty())
        replay->setFinalPotChips(pot(plan).value_or(0));
    spot.setReplay(replay);
    // With writeNow false the new rows stay unsaved in the main context until the caller persists,
    // which lets several replays share one save.
    if (writeNow)
        store.persist("attach replay");
    return replay;
}

std::string importReason(std::int64_t hands, std::int64_t replays)
{
    return fmt::format("import {} hands, attach {} replays", hands, replays);
}

void resetCursor(const PlayedHandSession& session, PlayedHandStore& store)
{
    // A spot that has never been written has no id, and so no stored cursor to reset.
    const auto id = session.spotID();
    if (!id)
        return;
    const auto spot = store.spotModel(*id);
    if (!spot || !spot->replay())
        return;
    SpotReplay& replay = *spot->replay();
    // An empty street together with -1 is the reset state; a replay already in it costs no save.
    // If only one of the two matches, both are written.
    if (replay.cursorStreetRaw().empty() && replay.cursorAction() == -1)
        return;
    replay.setCursorStreetRaw("");
    replay.setCursorAction(-1);
    store.persist("set replay cursor");
}

std::int64_t backfillFinalPots(PlayedHandStore& store, const FinalPot& pot)
{
    std::vector<std::shared_ptr<SpotReplay>> missing;
    // A pot of 0 counts as missing only when the replay has streets, matching the condition in
    // attach. A failed fetch gives no replays, so the backfill then returns 0.
    for (auto& replay : store.fetchOrEmpty<SpotReplay>())
        if (replay->finalPotChips() == 0 && replay->streets() && !replay->streets()->empty())
            missing.push_back(std::move(replay));
    if (missing.empty())
        return 0;

    // The clock starts after the fetch, so the logged time covers working out the pots and saving
    // them.
    const auto start = std::chrono::steady_clock::now();
    std::int64_t count = 0;
    for (const auto& replay : missing) {
        // Each pot is worked out from a fresh plan of the stored rows. One that fails is logged
        // and left at 0 without stopping the rest, and it is tried again on the next run.
        if (const auto worked = pot(plan(*replay))) {
            replay->setFinalPotChips(*worked);
            ++count;
        } else {
            SystemLog::write(fmt::format("[SpotReplayStore] the final pot of replay {} cannot be worked out (a "
                                         "negative amount or a pot beyond 64 bits); it stays 0",
                                         replay->persistentModelID().key));
        }
    }
    // When no pot could be worked out nothing has changed, so there is no save. Otherwise one save
    // covers them all: with 5 missing and 2 failing, count is 3.
    if (count == 0)
        return 0;
    store.persist(fmt::format("backfill final pots ({})", count));
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    SystemLog::write(fmt::format("[SpotReplayStore] backfilled {} final pots in {:.0f} ms", count, elapsed.count()));
    return count;
}

int streetIndex(std::string_view name)
{
    const auto street = hhStreetFromRaw(name);
    // The enum value itself serves as the index, so sorting by it relies on the streets being
    // declared in playing order.
    return street ? int(*street) : unknownStreet;
}

std::map<std::string, std::int64_t> antes(const Plan& plan)
{
    std::map<std::string, std::int64_t> antes;
    // Each player gets an entry, even one who pays nothing, so a lookup by a plan player's ID
    // finds a value.
    for (const auto& player : plan.players)
        antes[player.playerID] = 0;
    // A negative ante counts as 0.
    const std::int64_t ante = std::max<std::int64_t>(plan.anteChips, 0);
    // With an ante of 10 per player, three players owe 10 each. In any other format, an ante of
    // 100 puts 100 on the big blind and leaves the others at 0.
    if (plan.anteFormat == HHAnteFormat::perPlayer) {
        for (auto& entry : antes)
            entry.second = ante;
    } else {
        // If no player is labelled "BB", nobody is charged and the entries stay 0.
        if (const PlayerPlan* bigBlind = firstBigBlind(plan))
            antes[bigBlind->playerID] = ante;
    }
    return antes;
}

std::optional<PlayerPlan> bigBlindAntePayer(const Plan& plan)
{
    if (plan.anteFormat != HHAnteFormat::bigBlind || plan.anteChips <= 0)
        return std::nullopt;
    // Uses the same lookup as antes, so both name the same player. The result is a copy and may
    // outlive the plan.
    if (const PlayerPlan* bigBlind = firstBigBlind(plan))
        return *bigBlind;
    return std::nullopt;
}

} // namespace corvane::SpotReplayStore
