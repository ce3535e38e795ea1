// Hand-history exports through the import: the input split into two exports at a point its first
// byte picks, merged by the intake, and every picked hand planned as a replay and a spot.
#include "Corvane/hands/HHImportAssembly.h"
#include "Corvane/hands/HHImportBatch.h"
#include "Corvane/hands/HandLedger.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "tests/fuzz/FuzzInput.h"

#include <set>
#include <string_view>

using namespace corvane;

// The two exports are parsed apart and then merged, so hands cut in half, repeated or spread over
// both files meet the intake together. The run ends early when the intake lands on a note.
// Otherwise the merged hands go through two passes, first the replay plan with its ledger, then
// the spot plan.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte is the cut, so an empty input has none to read and size - 1 would wrap.
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // With 200 bytes of text, a first byte of 51 cuts at 200 * 51 / 255 = 40. Byte 0 leaves the
    // first export empty and 255 leaves the second empty.
    const std::size_t cut = text.size() * data[0] / 255;
    const std::vector reads{HHImportBatch::Read::ofHands(HHParser::parse(text.substr(0, cut)), "a.txt"),
                            HHImportBatch::Read::ofHands(HHParser::parse(text.substr(cut)), "b.txt")};
    const auto intake = HHImportBatch::intake(reads, "Exports", [](const ParsedTournamentSummary&, const std::string&) {
        return std::optional<TournamentSummaries::Outcome>();
    });
    if (intake.landing.kind == HHImportBatch::Intake::Landing::Kind::note) {
        fuzz::check(!intake.landing.message.isEmpty(), "a note says something");
        return 0;
    }
    fuzz::check(intake.landing.parse.has_value(), "a pick has its hands");
    const auto& hands = intake.landing.parse->hands;
    std::set<std::string> ids;
    for (const ParsedHand& hand : hands) {
        fuzz::check(ids.insert(hand.id).second, "a merged pick holds every hand once");
        fuzz::check(intake.sourceFiles.contains(hand.id), "every merged hand names its file");
        const auto plan = HHImportAssembly::replayPlan(hand);
        // A hand may give no replay plan; it still gets a spot plan in the second loop.
        if (!plan)
            continue;
        fuzz::check(plan->players.size() == hand.seats.size(), "a player per seat");
        fuzz::check(!plan->streets.empty() && plan->streets.front().street == HHStreet::preflop,
                    "the plan starts preflop");
        // A negative header ante is exempt from this bound.
        fuzz::check(plan->anteChips >= hand.ante || hand.ante < 0, "the ante is never below the header's");
        HandLedger::settled(*plan);
    }
    for (const ParsedHand& hand : hands) {
        const auto spot = HHImportAssembly::spotPlan(hand, intake.sourceFiles, "Exports", {});
        fuzz::check(spot.boardSlots.size() >= 5, "five board slots at least");
        fuzz::check(spot.villainSlotCount <= 3, "at most three villain seats");
    }
    return 0;
}
