// The spot store's record mapping on a library file: writing an open spot whose four seats
// hold the full range with eight groups each (its fields, new seat and group records, one
// save), and opening it again from a fresh context (the fetch, the seats' weights read and
// the open spot rebuilt). The same write into libraries of 10 and of 10,000 spots, copies of
// the files tools/BenchLibraryGenerator writes:
//     build/tools/BenchLibraryGenerator build/bench-library.store
//     build/tools/BenchLibraryGenerator build/bench-library-10.store 10
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "bench/BenchMain.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

class NoSink final : public StoreFailureSink {
public:
    void storeFailed(const std::string&) override {}
};

// A library file of its own, and a spot store on it.
struct Library {
    // An empty library, or a copy of the given one.
    explicit Library(const std::filesystem::path& copyOf = {})
        : file(std::filesystem::temp_directory_path() /
               ("corvane-spot-record-bench-" + std::to_string(::getpid()) + ".store"))
    {
        remove();
        if (!copyOf.empty()) {
            std::filesystem::copy_file(copyOf, file);
            // A player's library is on disk already; left dirty, the copy would be flushed by
            // the first timed save.
            ::sync();
        }
        open();
    }
    ~Library()
    {
        store.reset();
        container.reset();
        remove();
    }

    void open()
    {
        store.reset();
        container = PersistenceController::container(false, file);
        store = std::make_unique<SpotStore>(*container, AnalyticsRecorder{}, sink);
    }

    void remove() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + suffix);
    }

    std::filesystem::path file;
    NoSink sink;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SpotStore> store;
};

// Four present seats, each the full range at varied weights with eight groups of twelve
// cells (frequencies, suit rules, a locked one), a board with an Unknown card, dead cards,
// filter modes and overrides.
std::unique_ptr<SpotSession> fullSpot(Executor& executor)
{
    auto session = std::make_unique<SpotSession>(executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    session->setName(u"BTN vs BB, three ways"_s);
    session->setNotes(u"Full ranges on every seat."_s);
    session->setVillainsPresent({true, true, true});
    session->boardSlots().setBoard({"Ah", "Kd", "7c", "?", ""});
    session->setDeadCards({"2s", "3h"});
    session->setAnalysisOverrides({{"analysisBoardPlays", "false"}, {"analysisHighCardRows", "AK"}});
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        WeightedRange range;
        for (int index = 0; index < COMBO_NB; ++index)
            range.setAt(index, 0.25 + 0.75 * ((index + slot) % 4) / 3);
        std::vector<RangeGroup> groups;
        for (int g = 0; g < 8; ++g) {
            RangeGroup group;
            group.name = u"Group "_s + QString::number(g + 1);
            for (int i = 0; i < 12; ++i)
                group.cells.insert((g * 21 + i * 13 + i + slot) % CLASS_NB);
            group.frequency = 0.3 + 0.08 * g;
            if (g % 2)
                group.suitRule = {SuitRuleScope::contains, {Suit(g % 4)}, {}};
            group.colorIndex = g;
            group.isLocked = g == 3;
            groups.push_back(std::move(group));
        }
        MatrixModel& model = *session->seatModel(slot);
        model.setWeighted(range);
        model.installGroups(std::move(groups));
        session->seatFilters(slot)->setMode(StatFilterMode::keep, "topPair");
        session->seatFilters(slot)->setMode(StatFilterMode::delete_, "flushExBoard");
    }
    return session;
}

// Stores the full spot once, then times its writes, each after an edit of its notes.
void writeFullSpotRepeatedly(benchmark::State& state, Library& library)
{
    InlineExecutor executor;
    auto session = fullSpot(executor);
    library.store->write(*session);
    int note = 0;
    for (auto _ : state) {
        session->setNotes(QString::number(++note));
        if (!library.store->write(*session))
            state.SkipWithError("the write failed");
    }
}

void BM_WriteOpenSpot(benchmark::State& state)
{
    Library library;
    writeFullSpotRepeatedly(state, library);
}
BENCHMARK(BM_WriteOpenSpot)->Unit(benchmark::kMillisecond);

std::filesystem::path generatedLibrary(std::int64_t spots)
{
    if (spots == 10'000) {
        const char* named = std::getenv("CORVANE_BENCH_LIBRARY");
        return named && *named ? std::filesystem::path(named) : std::filesystem::path("build/bench-library.store");
    }
    return "build/bench-library-" + std::to_string(spots) + ".store";
}

// The write of one open spot, stored before, among the library's other spots.
void BM_WriteOpenSpotInLibrary(benchmark::State& state)
{
    const std::filesystem::path source = generatedLibrary(state.range(0));
    if (!std::filesystem::exists(source)) {
        state.SkipWithError(
            ("no bench library " + source.string() + ": see the top of bench/SpotRecordBench.cpp").c_str());
        return;
    }
    Library library(source);
    writeFullSpotRepeatedly(state, library);
}
BENCHMARK(BM_WriteOpenSpotInLibrary)->Arg(10)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_OpenSpot(benchmark::State& state)
{
    InlineExecutor executor;
    Library library;
    auto written = fullSpot(executor);
    library.store->write(*written);
    const Uuid id = *written->spotID();
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh context, so nothing of the spot is in memory yet.
        library.open();
        state.ResumeTiming();
        const std::shared_ptr<SpotModel> record = library.store->spotModel(id);
        std::unique_ptr<SpotSession> session = library.store->restoreSession(*record, executor, {});
        benchmark::DoNotOptimize(session->seatModel(3)->composed());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSpot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runBenchmarksIn<QCoreApplication>(argc, argv);
}
