// Amounts typed into the hand setup and the raise-to field. The input is a current amount (8
// bytes), a big blind (8 bytes) and the typed text. A setup field reads as nothing or a finite
// number, and a table built from it holds stacks and an ante within the chips a hand may hold;
// the raise-to field gives the current amount or chips within those limits, and a raise of them
// on a fresh table is recorded at most all in.
#include "Corvane/hands/HandEntryEngine.h"
#include "Corvane/hands/HandEntrySetup.h"
#include "tests/fuzz/FuzzInput.h"

#include <cmath>
#include <cstring>

using namespace corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const std::int64_t current = input.int64();
    const std::int64_t bigBlind = input.int64();
    const std::string_view typed = input.rest();

    double currentBB = 0;
    std::memcpy(&currentBB, &current, sizeof currentBB);
    if (const std::optional<double> amount = HandEntrySetup::amount(typed, currentBB)) {
        fuzz::check(std::isfinite(*amount), "a setup field reads as a finite number");
        HandEntrySetup::Setup setup;
        setup.handed = 2 + int(std::fmod(std::fabs(*amount), 8));
        setup.stackBB = *amount;
        setup.anteBB = *amount;
        const SpotReplayStore::Plan table = HandEntrySetup::plan(setup);
        fuzz::check(table.anteChips >= 0 && table.anteChips <= HandEntrySetup::mostChips, "the ante fits");
        for (const auto& player : table.players)
            fuzz::check(player.startingStackChips >= 1 && player.startingStackChips <= HandEntrySetup::mostChips,
                        "every stack fits");
        const HandEntryEngine::State state = HandEntryEngine::state(table);
        fuzz::check(state.pot >= 0, "the pot of a fresh table is never negative");
    }

    const std::int64_t chips = HandEntrySetup::chips(typed, current, bigBlind);
    fuzz::check(chips == current || (chips >= 0 && chips <= HandEntrySetup::mostChips),
                "the raise-to field keeps its amount or gives chips within the limits");
    const SpotReplayStore::Plan table = HandEntrySetup::plan({});
    const SpotReplayStore::Plan raised = HandEntryEngine::record(HandEntryEngine::Move::raiseTo(chips), table);
    const SpotReplayStore::ActionPlan& move = raised.streets.back().actions.back();
    fuzz::check(move.playerID == "UTG" && move.amountChips >= 101 && move.amountChips <= 10000,
                "a raise on a fresh table lies between a chip above the big blind and all in");
    return 0;
}
