// The library store's costs: a large first save, opening and fetching everything again,
// rewriting one record with large JSON columns, attribute access with nobody observing,
// and, on the library records, Home's listing of a 10,000-spot library and the write of
// one open spot. The listing opens the file that tools/BenchLibraryGenerator writes, at
// CORVANE_BENCH_LIBRARY or else build/bench-library.store; run it alone for its peak memory:
//
//     taskset -c 2 build/bench/StoreBench --benchmark_filter=ListTenThousandSpots
#include "CorvaneCore/base/Uuid.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/EntityBuilder.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/PersistentModel.h"
#include "CorvanePersistence/store/Schema.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

using namespace corvane;

namespace {

// Times the store at two levels. Note and Seat are small record types declared here, with a schema
// of their own, so the first four benchmarks measure the store apart from the library's record
// classes; the last two go through PersistenceController and the real SpotModel, SpotMemberModel
// and RangeGroupModel. Except for the plain attribute access, each benchmark opens a container on
// a file, works through its main context and, where it writes, ends the pass with a save. Those
// that write start from a file cleared by freshFile, while the listing reads a library generated
// beforehand and skips itself if there is none.
constexpr int RECORD_COUNT = 10'000;

// The id and the creation time are made anew for every note, so their cost is part of each insert.
// insertNotes sets just the title and the order; the other fields keep these defaults.
struct NoteData {
    Uuid id = Uuid::random();
    std::string title;
    std::int64_t order = 0;
    std::chrono::system_clock::time_point createdAt = std::chrono::system_clock::now();
    bool isDraft = false;
};

class Note final : public PersistentModel<Note, NoteData> {
public:
    using PersistentModel::PersistentModel;
    // Ties each stored name to a field of NoteData through a member pointer, the same pointers
    // that read and write take. The schema is built on the first call and then shared, and as a
    // static it outlives the pointer benchSchema keeps to it.
    static const EntitySchema& entity()
    {
        static const EntitySchema schema = EntityBuilder<Note>("Note")
                                               .attribute("id", &NoteData::id)
                                               .attribute("title", &NoteData::title)
                                               .attribute("order", &NoteData::order)
                                               .attribute("createdAt", &NoteData::createdAt)
                                               .attribute("isDraft", &NoteData::isDraft)
                                               .build();
        return schema;
    }
};

using Weights = std::map<std::string, double>;

// Four maps, each filled with 1,326 entries by fullRange, make a record whose size lies almost
// wholly in its weight columns.
struct SeatData {
    Uuid id = Uuid::random();
    Weights hero, villain1, villain2, villain3;
};

class Seat final : public PersistentModel<Seat, SeatData> {
public:
    using PersistentModel::PersistentModel;
    static const EntitySchema& entity()
    {
        static const EntitySchema schema = EntityBuilder<Seat>("Seat")
                                               .attribute("id", &SeatData::id)
                                               .attribute("hero", &SeatData::hero)
                                               .attribute("villain1", &SeatData::villain1)
                                               .attribute("villain2", &SeatData::villain2)
                                               .attribute("villain3", &SeatData::villain3)
                                               .build();
        return schema;
    }
};

const Schema& benchSchema()
{
    // The schema takes the addresses of the two entities, so these must be statics and not
    // temporaries. Both are complete before this constructor runs, and are therefore destroyed
    // after it at exit.
    static const Schema schema("1.0.0", {&Note::entity(), &Seat::entity()});
    return schema;
}

// Gives a path in a folder named after the process id, so two runs at once don't share files. Any
// container on the same name must be closed before the call, as the file is deleted here.
std::filesystem::path freshFile(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() / ("corvane-store-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / name;
    // SQLite keeps its write-ahead log and shared memory beside the database. Both go with it, so
    // that a new database never meets the log of an old one.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + suffix);
    return file;
}

void insertNotes(ModelContext& context)
{
    for (int i = 0; i < RECORD_COUNT; ++i) {
        auto note = std::make_shared<Note>();
        note->write(&NoteData::title, "Note " + std::to_string(i));
        note->write(&NoteData::order, std::int64_t{i});
        context.insert(std::move(note));
    }
}

// Every two-card combination, keyed as "AhKd", weighted by its position.
Weights fullRange(double scale)
{
    static constexpr char ranks[] = "23456789TJQKA";
    static constexpr char suits[] = "shdc";
    Weights weights;
    // Cards run from 0 to 51, rank by rank, and b stays below a, so a pair comes up once, higher
    // card first: 52 * 51 / 2 = 1,326 keys. Cards 49 and 48 give "AhAs"; "AsAh" is never made.
    for (int a = 0; a < 52; ++a)
        for (int b = 0; b < a; ++b) {
            const std::string key{ranks[a / 4], suits[a % 4], ranks[b / 4], suits[b % 4]};
            // The size is read before the entry goes in, so at scale 1 the first key, "2h2s",
            // weighs 1/1326 and the last, "AcAd", exactly 1. No weight is zero.
            weights.emplace(key, scale * static_cast<double>(weights.size() + 1) / 1326.0);
        }
    return weights;
}

void BM_InsertAndSaveTenThousandRecords(benchmark::State& state)
{
    for (auto _ : state) {
        // Each pass needs an empty file, or the inserts would pile up from pass to pass. Clearing
        // it and creating the container stay off the clock.
        state.PauseTiming();
        const auto file = freshFile("insert.store");
        auto container = std::make_unique<ModelContainer>(benchSchema(), ModelConfiguration{file, true});
        state.ResumeTiming();

        insertNotes(container->mainContext());
        container->mainContext().save();

        state.PauseTiming();
        // Closed by hand while the clock is stopped; left to the end of the scope, the teardown of
        // the container and its records would be timed.
        container.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RECORD_COUNT);
}
BENCHMARK(BM_InsertAndSaveTenThousandRecords)->Unit(benchmark::kMillisecond);

void BM_OpenAndFetchTenThousandRecords(benchmark::State& state)
{
    const auto file = freshFile("fetch.store");
    {
        // This container lives in a block of its own, so it is closed before the timing starts and
        // the passes below read from the file, not from its context.
        ModelContainer container(benchSchema(), ModelConfiguration{file, true});
        insertNotes(container.mainContext());
        container.mainContext().save();
    }
    for (auto _ : state) {
        // A new container each pass means a context that holds no notes yet. Its closing at the
        // end of the pass is timed too.
        ModelContainer container(benchSchema(), ModelConfiguration{file, true});
        const auto notes = container.mainContext().fetch<Note>();
        if (notes.size() != RECORD_COUNT)
            state.SkipWithError("the file lost records");
        benchmark::DoNotOptimize(notes.data());
    }
    state.SetItemsProcessed(state.iterations() * RECORD_COUNT);
}
BENCHMARK(BM_OpenAndFetchTenThousandRecords)->Unit(benchmark::kMillisecond);

void BM_SaveRecordWithFourFullRangeColumns(benchmark::State& state)
{
    const auto file = freshFile("rewrite.store");
    ModelContainer container(benchSchema(), ModelConfiguration{file, true});
    auto seat = std::make_shared<Seat>();
    for (auto member : {&SeatData::hero, &SeatData::villain1, &SeatData::villain2, &SeatData::villain3})
        seat->write(member, fullRange(1.0));
    container.mainContext().insert(seat);
    container.mainContext().save();
    double weight = 0;
    for (auto _ : state) {
        // One weight changes in each column; the save writes all four columns whole.
        weight = weight == 0 ? 0.5 : 0;
        // "AhAs" must be a key that fullRange makes, so that an entry changes and none is added.
        // It starts at 1225/1326, then goes 0.5, 0, 0.5 and so on, so every pass has a real change
        // to save.
        for (auto member : {&SeatData::hero, &SeatData::villain1, &SeatData::villain2, &SeatData::villain3})
            seat->modify(member, [weight](Weights& weights) { weights["AhAs"] = weight; });
        container.mainContext().save();
    }
}
BENCHMARK(BM_SaveRecordWithFourFullRangeColumns)->Unit(benchmark::kMillisecond);

void BM_UnobservedAttributeReadAndWrite(benchmark::State& state)
{
    // The note is never inserted into a context, so the loop times the accessors alone, without
    // change tracking by a context or a save.
    Note note;
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += note.read(&NoteData::order);
        note.write(&NoteData::order, sum & 0xFF);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnobservedAttributeReadAndWrite);

std::filesystem::path benchLibrary()
{
    const char* named = std::getenv("CORVANE_BENCH_LIBRARY");
    // An empty variable counts as unset. The default path is relative, so the benchmark has to be
    // started from the folder that holds build.
    return named && *named ? std::filesystem::path(named) : std::filesystem::path("build/bench-library.store");
}

// Linux reports ru_maxrss in kilobytes, so 204,800 becomes 200. It is the highest value of the
// whole process so far and never falls, so benchmarks run earlier in the same process count in it.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What Home shows of every spot: name, date, star, tags and seated slots.
void BM_ListTenThousandSpots(benchmark::State& state)
{
    const auto file = benchLibrary();
    if (!std::filesystem::exists(file)) {
        state.SkipWithError("no bench library: run build/tools/BenchLibraryGenerator build/bench-library.store");
        return;
    }
    std::size_t slots = 0;
    for (auto _ : state) {
        auto container = PersistenceController::container(false, file);
        // Counted afresh each pass, so the check after the loop sees one pass's total: 10,000
        // spots with slots 0 to 3 filled give 40,000. A spot without a member list adds nothing.
        slots = 0;
        for (const auto& spot : container->mainContext().fetch<SpotModel>()) {
            benchmark::DoNotOptimize(spot->name().size());
            benchmark::DoNotOptimize(spot->updatedAt());
            benchmark::DoNotOptimize(spot->starredAt());
            benchmark::DoNotOptimize(spot->tags().size());
            for (const auto& seat : spot->members().value_or(SpotModel::Members::value_type{}))
                slots += seat->slot() >= 0 && seat->slot() < 4;
        }
    }
    if (slots != 40'000)
        state.SkipWithError("the library does not hold four seats per spot");
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_ListTenThousandSpots)->Unit(benchmark::kMillisecond)->Iterations(3);

// Builds four seats with two groups each, 12 new records with new ids on every call, all inserted
// into the context. The caller still has to attach the seats to a spot.
std::vector<std::shared_ptr<SpotMemberModel>> seatsWithGroups(ModelContext& context, const WeightedRange& range)
{
    std::vector<std::shared_ptr<SpotMemberModel>> seats;
    for (int slot = 0; slot < 4; ++slot) {
        auto seat = std::make_shared<SpotMemberModel>(Uuid::random(), slot, SeatFields::comboWeights(range),
                                                      std::map<std::string, std::string>{{"topPair", "keep"}});
        context.insert(seat);
        std::vector<std::shared_ptr<RangeGroupModel>> groups;
        for (int order = 0; order < 2; ++order) {
            auto group = std::make_shared<RangeGroupModel>(
                Uuid::random(), "Group", order, 0.5, "contains", std::vector<std::int64_t>{0, 1},
                std::vector<std::int64_t>{}, std::vector<std::int64_t>{0, 14, 28}, order, false, false, false, 1);
            context.insert(group);
            groups.push_back(std::move(group));
        }
        seat->setGroups(std::move(groups));
        seats.push_back(std::move(seat));
    }
    return seats;
}

// The spot store's write of an open spot: its fields, its four seats replaced by new ones
// (each the full range, with two groups), one save.
void BM_WriteOpenSpotWithFourFullRangeSeats(benchmark::State& state)
{
    const auto file = freshFile("spot.store");
    auto container = PersistenceController::container(false, file);
    ModelContext& context = container->mainContext();
    WeightedRange range;
    // Weights climb from 0.01 to 1.00 and start over every 100 combos: index 99 gets 1.00, index
    // 100 gets 0.01. None is zero, so the range is full.
    for (int index = 0; index < COMBO_NB; ++index)
        range.setAt(index, (index % 100 + 1) / 100.0);
    auto spot = std::make_shared<SpotModel>();
    context.insert(spot);
    spot->setMembers(seatsWithGroups(context, range));
    // The first save is untimed, so each pass below replaces the seats of a spot already stored.
    context.save();
    for (auto _ : state) {
        spot->setName("BTN vs BB");
        spot->setUpdatedAt(std::chrono::system_clock::now());
        spot->setBoardSlots({"Ah", "Kd", "7c", "", ""});
        // value_or returns a list of its own, which keeps the old seats alive while they are
        // removed. This has to come before setMembers, after which members() would give the new
        // seats.
        for (const auto& seat : spot->members().value_or(SpotModel::Members::value_type{}))
            context.remove(*seat);
        spot->setMembers(seatsWithGroups(context, range));
        context.save();
    }
}
BENCHMARK(BM_WriteOpenSpotWithFourFullRangeSeats)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
