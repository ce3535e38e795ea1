// The engine's own stored values: the saved ranges and the board, as a damaged or foreign
// preferences file may hold them.
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/board/BoardAnalyzer.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/fuzz/FuzzInput.h"

#include <string>

using namespace corvane;

// One input tests one of the two readers: its first byte picks the board or the saved ranges, and
// all later bytes become the stored value. The value goes into a memory store before the reader is
// built on that store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const bool board = input.byte() % 2;
    MemoryKeyValueStore store;
    if (board) {
        store.setData(BoardAnalyzer::boardKey, std::string(input.rest()));
        InlineExecutor executor;
        BoardAnalyzer analyzer(true, &store, executor);
        fuzz::check(analyzer.board().size() <= BoardAnalyzer::MAX_BOARD_SIZE, "a read board has five cards at most");
        analyzer.concreteBoard();
    } else {
        store.setData(RangeStore::udKey, std::string(input.rest()));
        RangeStore ranges(store);
        HandRange grid;
        // The ranges share one grid that is not reset between them, so each is applied over what
        // the last one left.
        for (const auto& saved : ranges.savedRanges())
            RangeStore::apply(saved, grid);
    }
    return 0;
}
