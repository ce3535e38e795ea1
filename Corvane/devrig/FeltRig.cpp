/*
 * Stages a fixed poker hand as a spot and opens it in the table view. feltRigPlan() derives the
 * seats, roles and actions from the player count and lets workOutPots() run them through a
 * HandLedger for the pots. stageFeltTable() resets the library, stores the plan with a new spot,
 * sets the view mode and then opens the spot in a scheduled step. Separately, one process-wide
 * callback can be set and run through setTableStep() and runTableStep().
 */
#include "Corvane/devrig/FeltRig.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/devrig/FixtureRigs.h"
#include "Corvane/hands/HandBlockViewMode.h"
#include "Corvane/hands/HandLedger.h"
#include "Corvane/hands/HandPositions.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <map>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace corvane::FeltRig {

namespace {

using SpotReplayStore::ActionPlan;
using SpotReplayStore::Plan;
using SpotReplayStore::StreetPlan;

// Indexed by seat from the first. The hero's and the villain's seats skip their entry and take the
// two constants below.
constexpr std::array<std::int64_t, 9> stacks{3100, 2450, 8700, 4150, 1900, 5750, 3400, 6900, 2200};
constexpr std::int64_t heroStack = 6200;
constexpr std::int64_t villainStack = 5400;

std::function<void()>& tableStep()
{
    // A function-local static gives all callers the same step, empty until one is set.
    static std::function<void()> step;
    return step;
}

// Chips the position has already put in, so that a call adds only the rest.
std::int64_t postedBlind(const std::string& position)
{
    return position == "SB" ? 50 : position == "BB" ? 100 : 0;
}

// Walks the positions in order with the hero raising to 250. Those in the hand before the hero
// first call 100 and answer the raise in the second loop; those after the hero call 250 at once.
// The hero's label has to be in the order, or nobody raises.
std::vector<ActionPlan> preflopActions(int players, const Roles& roles)
{
    std::vector<ActionPlan> actions{{"SB", ReplayVerb::post, 50, false}, {"BB", ReplayVerb::post, 100, false}};
    const std::vector<std::string> order = positionLabels(players);
    const auto hero = std::size_t(std::ranges::find(order, std::string(roles.hero)) - order.begin());
    const auto inHand = [&roles](const std::string& position) {
        // The third role may be null, and comparing a string with a null pointer is undefined, so
        // it is tested first.
        return position == roles.villain || (roles.third && position == roles.third);
    };
    for (std::size_t place = 0; place < order.size(); ++place) {
        const std::string& position = order[place];
        if (place == hero)
            actions.push_back({position, ReplayVerb::raise, 250, false});
        else if (inHand(position))
            actions.push_back({position, ReplayVerb::call, (place < hero ? 100 : 250) - postedBlind(position), false});
        else
            actions.push_back({position, ReplayVerb::fold, 0, false});
    }
    for (std::size_t place = 0; place < hero; ++place)
        if (inHand(order[place]))
            actions.push_back({order[place], ReplayVerb::call, 150, false});
    return actions;
}

// Each street's pot as it opens, blinds included, and the pot the winner takes.
void workOutPots(Plan& plan)
{
    std::map<std::string, std::int64_t> starting;
    for (const auto& player : plan.players)
        starting.emplace(player.playerID, player.startingStackChips);
    HandLedger ledger(std::move(starting));
    for (StreetPlan& street : plan.streets) {
        ledger.closeStreet();
        ledger.street = street.street;
        ledger.opening.reset();
        for (const ActionPlan& action : street.actions)
            ledger.apply(action);
        // Read after the actions, because the blinds are posted among them, and before
        // closeStreet() ends the street.
        street.potChips = (ledger.carried + ledger.posted).value();
        ledger.closeStreet();
    }
    plan.winners.front().amountChips = ledger.carried.value();
}

} // namespace

int players(std::int64_t asked)
{
    // Out-of-range requests are pulled in: 1 becomes 2, and 12 becomes 9.
    return int(std::clamp<std::int64_t>(asked, 2, 9));
}

const Roles& roles(int count)
{
    // One row for each count from 2 to 9. The third role is null for two and three players, where
    // only hero and villain go on.
    static const std::array<Roles, 8> table{{
        {"BB", "SB", nullptr},
        {"BTN", "BB", nullptr},
        {"CO", "BTN", "BB"},
        {"CO", "BTN", "BB"},
        {"HJ", "CO", "BTN"},
        {"HJ", "CO", "BTN"},
        {"LJ", "HJ", "CO"},
        {"HJ", "CO", "BTN"},
    }};
    // The count is clamped first, so the index stays within 0 to 7; six players read row 4.
    return table[std::size_t(players(count) - 2)];
}

std::string spotName(int count)
{
    return "KdJd_" + std::to_string(players(count)) + "max_felt";
}

// The players' IDs are their position labels, which lets the actions name a player by role. With
// six players the streets add 900, 600, 4800 and 0 chips, so the winner takes 6300.
Plan feltRigPlan(int count)
{
    const int n = players(count);
    const Roles& role = roles(n);
    Plan plan;
    plan.smallBlindChips = 50;
    plan.bigBlindChips = 100;
    plan.anteChips = 0;
    plan.anteFormat = HHAnteFormat::perPlayer;
    plan.moneyUnit = HHMoneyUnit::chips;
    plan.tableID = "12";
    plan.tournamentNumber = "884120013";
    plan.level = 9;
    const std::vector<std::string>& seats = clockwisePositionLabels(n);
    for (std::size_t index = 0; index < seats.size(); ++index) {
        const std::string& position = seats[index];
        const bool isHero = position == role.hero;
        const bool isVillain = position == role.villain;
        plan.players.push_back(SpotReplayStore::PlayerPlan{
            .playerID = position,
            .seat = std::int64_t(index + 1),
            .position = position,
            .startingStackChips = isHero      ? heroStack
                                  : isVillain ? villainStack
                                              : stacks[index % stacks.size()],
            .isHero = isHero,
            .holeCards = isHero ? std::vector<std::string>{"Kd", "Jd"} : std::vector<std::string>{},
            .shownCards = isVillain ? std::vector<std::string>{"9h", "9d"} : std::vector<std::string>{},
        });
    }
    std::vector<ActionPlan> flop{{role.hero, ReplayVerb::bet, 300, false},
                                 {role.villain, ReplayVerb::call, 300, false}};
    // Calls preflop but folds to the flop bet, leaving two players for the turn.
    if (role.third)
        flop.push_back({role.third, ReplayVerb::fold, 0, false});
    plan.streets = {
        {HHStreet::preflop, {}, 0, preflopActions(n, role)},
        {HHStreet::flop, {"Kc", "9s", "4h"}, 0, std::move(flop)},
        {HHStreet::turn,
         {"Kc", "9s", "4h", "7d"},
         0,
         {{role.hero, ReplayVerb::bet, 900, false},
          {role.villain, ReplayVerb::raise, 2400, false},
          {role.hero, ReplayVerb::call, 1500, false}}},
        {HHStreet::river,
         {"Kc", "9s", "4h", "7d", "2c"},
         0,
         {{role.hero, ReplayVerb::check, 0, false}, {role.villain, ReplayVerb::check, 0, false}}},
    };
    // The villain's three nines beat the hero's pair of kings. The amount of 0 is filled in by
    // workOutPots().
    plan.winners = {{role.villain, 0}};
    workOutPots(plan);
    return plan;
}

// Clears the existing library before it builds anything, so a failure to make the spot leaves the
// library reset and opens no tab.
void stageFeltTable(std::int64_t asked, bool largeTable, const WorkspaceRigs::Workspace& workspace)
{
    const int n = players(asked);
    SpotStore& store = workspace.store;
    FixtureRigs::resetLibrary(store);
    const Plan plan = feltRigPlan(n);
    const std::shared_ptr<SpotModel> spot =
        FixtureRigs::makeFixtureSpot(workspace, spotName(n), {"Kc", "9s", "4h", "7d", "2c"}, std::nullopt);
    if (!spot)
        return;
    SpotReplayStore::attach(plan, *spot, store, true);
    store.refresh();
    // Set before the tab is opened below, so the mode is already there when the hand is shown.
    workspace.tabs.defaults().setString(handBlockViewModeKey, u"table"_s);

    // Runs later, when the session may be gone, hence the QPointer. The tabs and the store are
    // captured by reference and have to live until then; the scheduler is copied for the nested
    // step.
    workspace.schedule(0ms, [&tabs = workspace.tabs, &store, session = QPointer<SpotSession>(&workspace.session),
                             largeTable, schedule = workspace.schedule] {
        if (session)
            tabs.close(*session, false);
        const auto& spots = store.recents();
        // Drafts are skipped, and if no other spot is found nothing is opened, although the old
        // session's tab is closed by then.
        const auto first = std::ranges::find_if(spots, [](const auto& stored) { return !stored->isDraft(); });
        if (first == spots.end())
            return;
        tabs.open((*first)->id());
        // The command waits for a delay after the tab is opened, as it acts on the open hand.
        if (largeTable)
            schedule(largeTableDelay, [] { CommandBus::shared().post(Command::openHandTableLarge); });
    });
}

// Replaces any earlier step; an empty function clears it, and runTableStep() then does nothing.
void setTableStep(std::function<void()> step)
{
    tableStep() = std::move(step);
}

void runTableStep()
{
    if (tableStep())
        tableStep()();
}

} // namespace corvane::FeltRig
