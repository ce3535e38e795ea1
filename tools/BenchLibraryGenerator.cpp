// Writes the library that bench/StoreBench opens: 10,000 spots, each with a name, dates,
// a star on every third, two tags, a flop and four seats holding the full range (all
// 1,326 combinations at varied weights) with two range groups each.
//
//     build/tools/BenchLibraryGenerator build/bench-library.store
//
// An existing file at that path is left alone.

#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

using namespace corvane;

namespace {

// Fills a new library file with generated spots for a benchmark to open. main refuses a path that
// exists, then builds the spots one by one in the container's main context, giving each four seats
// whose ranges come from fullRange and whose two groups come from group. Names, weights, tags and
// cells follow from the loop index, so two runs with the same count differ only in their random
// ids and their dates.
constexpr int DEFAULT_SPOT_COUNT = 10'000;
constexpr int SEAT_COUNT = 4;

// Weights run from 0.01 to 1.00 and are never zero, so no combination drops out of the range. With
// seed 3, index 20 gives (143 % 100 + 1) / 100 = 0.44. Seeds 100 apart give the same range.
SeatFields::ComboWeights fullRange(int seed)
{
    WeightedRange range;
    for (int index = 0; index < COMBO_NB; ++index)
        range.setAt(index, ((index * 7 + seed) % 100 + 1) / 100.0);
    return SeatFields::comboWeights(range);
}

// Takes each seventh cell from order on, so groups 0 and 1 of a seat never share a cell: 0, 7, ...
// 168 is 25 cells, and 1, 8, ... 162 is 24.
std::shared_ptr<RangeGroupModel> group(int order)
{
    std::vector<std::int64_t> cells;
    for (std::int64_t cell = order; cell < 169; cell += 7)
        cells.push_back(cell);
    return std::make_shared<RangeGroupModel>(Uuid::random(), order ? "Calls" : "Value", order, 0.5, "contains",
                                             std::vector<std::int64_t>{0, 1}, std::vector<std::int64_t>{}, cells, order,
                                             false, false, false, 1);
}

} // namespace

int main(int argc, char** argv)
{
    // atoi turns text that is no number into 0, which the check below rejects along with a wrong
    // argument count.
    const int spotCount = argc == 3 ? std::atoi(argv[2]) : DEFAULT_SPOT_COUNT;
    if ((argc != 2 && argc != 3) || spotCount < 1) {
        std::cerr << "usage: BenchLibraryGenerator <library file> [spots, 10000 unless given]\n";
        return 2;
    }
    const std::filesystem::path file = argv[1];
    if (std::filesystem::exists(file)) {
        std::cerr << file << " exists; remove it first to build it again\n";
        return 1;
    }
    auto container = PersistenceController::container(false, file);
    ModelContext& context = container->mainContext();
    const auto now = std::chrono::system_clock::now();
    for (int i = 0; i < spotCount; ++i) {
        // One minute older per spot, so no two dates tie and spot 0 is the newest.
        const auto at = now - std::chrono::minutes(i);
        auto spot = std::make_shared<SpotModel>(
            Uuid::random(), "Spot " + std::to_string(i), at, at, std::vector<std::string>{"Ah", "Kd", "7c", "", ""}, 0,
            "", false, std::map<std::string, std::string>{}, std::vector<std::string>{}, std::nullopt,
            i % 3 == 0 ? std::optional(at) : std::nullopt, std::vector<std::string>{"srp", i % 2 ? "3bet" : "cash"},
            std::nullopt, 2);
        context.insert(spot);
        std::vector<std::shared_ptr<SpotMemberModel>> seats;
        for (int slot = 0; slot < SEAT_COUNT; ++slot) {
            auto seat = std::make_shared<SpotMemberModel>(Uuid::random(), slot, fullRange(i + slot),
                                                          std::map<std::string, std::string>{{"topPair", "keep"}});
            context.insert(seat);
            seat->setGroups(std::vector{group(0), group(1)});
            seats.push_back(std::move(seat));
        }
        spot->setMembers(std::move(seats));
        // Commits after spots 499, 999 and so on, so that at most 500 spots wait unsaved.
        if (i % 500 == 499)
            context.save();
    }
    // Commits the rest when the count is no multiple of 500, such as the last 200 of 1,200.
    context.save();
    std::cout << "wrote " << spotCount << " spots to " << file << " (" << std::filesystem::file_size(file)
              << " bytes)\n";
    return 0;
}
