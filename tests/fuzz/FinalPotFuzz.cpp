// The chip ledger over plans whose amounts are anything 64 bits hold, as a damaged library or
// an import gives them: two to four players, up to four streets of up to sixteen actions, each
// amount 64 bits of the input.
#include "Corvane/hands/HandLedger.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <array>
#include <string>

using namespace corvane;
using namespace corvane::SpotReplayStore;

namespace {

__extension__ using Wide = __int128;

Plan readPlan(fuzz::FuzzInput& input)
{
    static const std::array<std::string, 4> ids{"a", "b", "c", "d"};
    static const std::array<std::string, 4> positions{"SB", "BB", "BTN", "CO"};
    Plan plan;
    plan.smallBlindChips = input.int64();
    plan.bigBlindChips = input.int64();
    plan.anteChips = input.int64();
    const std::uint8_t shape = input.byte();
    plan.anteFormat = shape & 1 ? HHAnteFormat::bigBlind : HHAnteFormat::perPlayer;
    const int players = 2 + (shape >> 1) % 3;
    for (int i = 0; i < players; ++i)
        plan.players.push_back({ids[i], i + 1, positions[i], input.int64(), false, {}, {}});
    const int streets = 1 + (shape >> 3) % 4;
    for (int s = 0; s < streets && !input.empty(); ++s) {
        StreetPlan street{HHStreet(s), {}, input.int64(), {}};
        const int actions = input.byte() % 17;
        for (int a = 0; a < actions; ++a) {
            const std::uint8_t kind = input.byte();
            street.actions.push_back({ids[kind % players], ReplayVerb(kind / 4 % 6), input.int64(), false});
        }
        plan.streets.push_back(std::move(street));
    }
    if (shape & 0x80)
        plan.winners.push_back({ids[0], input.int64()});
    return plan;
}

// Every chip the plan names, summed wide: no settled pot can hold more.
Wide allChips(const Plan& plan)
{
    Wide sum = 0;
    for (const auto& player : plan.players)
        sum += player.startingStackChips;
    for (const auto& street : plan.streets)
        sum += street.potChips;
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const Plan plan = readPlan(input);
    const auto pot = finalPot(plan);
    fuzz::check(!pot || *pot >= 0, "a worked-out pot is never negative");
    // The ledger settles every plan; its 64-bit reads stop at the limits rather than wrap.
    const HandLedger ledger = HandLedger::settled(plan);
    fuzz::check(!ledger.street && ledger.isSettled, "a settled ledger has no open street");
    fuzz::check(!pot || ledger.pot() == *pot, "a worked-out pot is the settled ledger's");
    for (const auto& player : plan.players)
        (void)ledger.stack(player.playerID);
    bool anyNegative = plan.smallBlindChips < 0 || plan.bigBlindChips < 0 || plan.anteChips < 0;
    for (const auto& player : plan.players)
        anyNegative = anyNegative || player.startingStackChips < 0;
    for (const auto& street : plan.streets)
        for (const auto& action : street.actions)
            anyNegative = anyNegative || action.amountChips < 0 || street.potChips < 0;
    for (const auto& winner : plan.winners)
        anyNegative = anyNegative || winner.amountChips < 0;
    fuzz::check(!(anyNegative && pot), "a plan with a negative amount has no pot");
    // Calls beyond a stack are the history's own word, so only a plan without them is bounded.
    bool withinStacks = true;
    for (const auto& street : plan.streets)
        for (const auto& action : street.actions)
            withinStacks = withinStacks && action.verb != ReplayVerb::call && action.verb != ReplayVerb::bet &&
                           action.verb != ReplayVerb::raise;
    if (pot && withinStacks)
        fuzz::check(Wide(*pot) <= allChips(plan), "a pot of posts alone holds no more than the plan's chips");
    return 0;
}
