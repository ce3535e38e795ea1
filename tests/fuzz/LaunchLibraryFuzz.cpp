// The launch over a library with damaged columns. The library is written once by the
// application's own writers (a spot with a range, a played hand, a saved range); the input is
// a run of damages, each a table byte, a column byte and a row byte (tables and columns in name
// order, rows in key order, each taken modulo their count) and a typed value: a type byte, then
// a 64-bit integer, a REAL, or a text or blob of up to 255 bytes (null takes nothing). Every
// launch step runs over the damaged copy; a final pot the launch fills in is never negative,
// and every stored spot, restored, written back and restored again, is the same spot.
#include "Corvane/app/AppLaunch.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/SpotStoreLaunch.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/fuzz/FuzzInput.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Members are built in the order they are declared, and the order matters: library takes legacy,
// store takes band, and launch takes store. A member moved below one that takes it would be handed
// over before it is constructed. The factory given to launch returns a null session.
struct Services {
    explicit Services(ModelContainer& container, Preferences& defaults)
        : library(container, RangeLibrary::StoreCalls::live(), defaults, legacy),
          store(container, AnalyticsRecorder{}, band), launch(store, [] { return std::unique_ptr<SpotSession>(); })
    {
    }

    MemoryKeyValueStore legacy;
    RangeLibrary library;
    StoreBandModel band;
    SpotStore store;
    SpotStoreLaunch launch;
    InlineExecutor executor;
};

// The pristine library and its tables' columns, made once in a folder removed at exit.
struct Pristine {
    // Works in two phases: the application's writers fill the file inside the inner scope, then
    // plain SQLite reads back the schema they made. The scope's end releases the services and this
    // hold on the container before the file is opened a second time.
    Pristine()
    {
        if (!folder.isValid())
            std::abort();
        path = folder.filePath(u"pristine.store"_s).toStdString();
        Preferences defaults(folder.filePath(u"pristine.conf"_s));
        {
            auto container = PersistenceController::container(false, path);
            Services services(*container, defaults);
            SpotSession session(services.executor, {}, AnalyticsRecorder{});
            session.setName(u"Flop probe"_s);
            session.setNotes(u"notes"_s);
            WeightedRange range;
            range.set(HandCombo::fromIndex(1325), 1.0);
            range.set(HandCombo::fromIndex(7), 0.5);
            session.seatModel(0)->setWeighted(range);
            session.seatModel(0)->recompose();
            // The write has to give the session its ID, as the replay below is attached to the
            // spot fetched by that ID.
            if (!services.store.write(session) || !session.spotID())
                std::abort();
            // The amounts agree with each other: 150 is the two blinds, 50 + 100; a raises to 300
            // and b adds 200 to a blind of 100, so the flop starts at 600. The bet of 400 is not
            // called, and b wins the 600.
            SpotReplayStore::Plan plan;
            plan.smallBlindChips = 50;
            plan.bigBlindChips = 100;
            plan.players = {{"a", 1, "SB", 5000, true, {"Ah", "Kh"}, {}}, {"b", 2, "BB", 5000, false, {}, {}}};
            plan.streets = {{HHStreet::preflop,
                             {},
                             150,
                             {{"a", ReplayVerb::raise, 300, false}, {"b", ReplayVerb::call, 200, false}}},
                            {HHStreet::flop,
                             {"Ah", "7d", "2c"},
                             600,
                             {{"b", ReplayVerb::bet, 400, false}, {"a", ReplayVerb::fold, 0, false}}}};
            plan.winners = {{"b", 600}};
            SpotReplayStore::attach(plan, *services.store.spotModel(*session.spotID()), services.store, true);
            services.library.save(range, u"Opens"_s);
        }
        sqlite3* database = nullptr;
        if (sqlite3_open(path.c_str(), &database) != SQLITE_OK)
            std::abort();
        sqlite3_stmt* tables = nullptr;
        // GLOB is case-sensitive, so only tables starting with a capital Z are listed and SQLite's
        // own sqlite_ tables stay out. The ordering gives a table byte the same meaning on every
        // run with the same schema.
        sqlite3_prepare_v2(database,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name GLOB 'Z*' ORDER BY name", -1,
                           &tables, nullptr);
        while (sqlite3_step(tables) == SQLITE_ROW) {
            // Copied at once, because the pointer SQLite returns is good only until the next step
            // or finalize of the statement.
            const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
            sqlite3_stmt* info = nullptr;
            sqlite3_prepare_v2(database, "SELECT name FROM pragma_table_info(?) ORDER BY name", -1, &info, nullptr);
            sqlite3_bind_text(info, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            std::vector<std::string> names;
            while (sqlite3_step(info) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
            sqlite3_finalize(info);
            // A table has at least one column, so the remainder by names.size() in damage never
            // divides by zero.
            columns.emplace_back(table, std::move(names));
        }
        sqlite3_finalize(tables);
        sqlite3_close(database);
    }

    // Also holds the damaged copy and the preferences of each input, so it has to last as long as
    // the inputs run.
    QTemporaryDir folder;
    std::filesystem::path path;
    // Each table with its columns, both sorted by name. damage picks by index from these lists, so
    // a change to the schema changes what an existing input damages.
    std::vector<std::pair<std::string, std::vector<std::string>>> columns;
};

// Identifiers come from the library's own schema, values are bound.
void damage(const std::filesystem::path& file, const Pristine& pristine, fuzz::FuzzInput& input)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK)
        std::abort();
    // Each round takes at least the table byte, so the loop ends when the input is used up.
    while (!input.empty()) {
        // With 12 tables, for example, a table byte of 200 picks index 200 % 12 = 8, the ninth by
        // name.
        const auto& [table, names] = pristine.columns[input.byte() % pristine.columns.size()];
        const std::string& column = names[input.byte() % names.size()];
        const std::uint8_t row = input.byte();
        const std::uint8_t type = input.byte() % 5;
        // The row byte wraps round the row count: with 3 rows, byte 7 gives offset 7 % 3 = 1, the
        // second row. For an empty table max(1, 0) keeps the divisor from being zero, which in
        // SQLite would make the offset NULL; the subquery then finds no row and the update changes
        // nothing.
        const std::string sql =
            "UPDATE \"" + table + "\" SET \"" + column + "\" = ? WHERE rowid = (SELECT rowid FROM \"" + table +
            "\" ORDER BY rowid LIMIT 1 OFFSET ? % max(1, (SELECT count(*) FROM \"" + table + "\")))";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            std::abort();
        // The type byte was reduced modulo 5, so default stands for 4 alone: a type byte of 8
        // gives 3, a text, and 9 gives 4, a blob.
        switch (type) {
        case 0: sqlite3_bind_null(statement, 1); break;
        case 1: sqlite3_bind_int64(statement, 1, input.int64()); break;
        case 2: sqlite3_bind_double(statement, 1, input.real()); break;
        case 3: {
            const auto text = input.text();
            // The length is passed explicitly, so a NUL inside the text does not cut it short.
            sqlite3_bind_text(statement, 1, text.data(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const auto blob = input.text();
            sqlite3_bind_blob(statement, 1, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
        }
        }
        sqlite3_bind_int(statement, 2, row);
        // An update that the table's constraints refuse leaves the row as it was, and the next
        // damage follows.
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
}

// By the name shown: a spot stored without a name is written under the one it shows.
bool sameSpot(const SpotSession& a, const SpotSession& b)
{
    bool same = a.spotID() == b.spotID() && a.displayName() == b.displayName() && a.notes() == b.notes() &&
                a.deadCards() == b.deadCards() && a.boardSlots().cardStrings() == b.boardSlots().cardStrings() &&
                a.villainsPresent() == b.villainsPresent() && a.activeCast() == b.activeCast() &&
                a.isDraft() == b.isDraft();
    for (int slot = 0; slot < SpotSession::seatCount; ++slot) {
        const MatrixModel* left = a.seatModel(slot);
        const MatrixModel* right = b.seatModel(slot);
        // Once both sides agree on whether the seat is there, a null left means a null right, so
        // right is dereferenced only when it exists.
        same = same && (left != nullptr) == (right != nullptr) &&
               (!left || (left->weighted() == right->weighted() && left->groups() == right->groups()));
    }
    return same;
}

} // namespace

// The statics are set up by the first input and kept for the whole process. Each input then gets a
// new damaged copy and its own preferences, goes through the launch, and is checked in three ways:
// the filled-in pots, the round trip of each spot, and the reopening of tabs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are static
    // like the application itself.
    static int argc = 1;
    static char name[] = "LaunchLibraryFuzz";
    static char* argv[] = {name, nullptr};
    static const auto app = [] {
        // Qt picks its platform plugin while the application is constructed, so this has to be set
        // first; offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        SystemLog::setSink([](const std::string&) {});
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    // Declared after app, so it is built once Qt is running and destroyed before the application
    // at exit.
    static const Pristine pristine;

    const std::filesystem::path copy = pristine.path.parent_path() / "damaged.store";
    // copy_file without an overwrite option fails if the target exists, so the copy of the
    // previous input goes first.
    std::filesystem::remove(copy);
    std::filesystem::copy_file(pristine.path, copy);
    fuzz::FuzzInput input(data, size);
    damage(copy, pristine, input);

    static int count = 0;
    // The counter names a new file for each input (1.conf, 2.conf), so no setting carries over
    // from an earlier one.
    Preferences defaults(
        QString::fromStdString((pristine.path.parent_path() / (std::to_string(++count) + ".conf")).string()));
    auto container = PersistenceController::container(false, copy);
    Services services(*container, defaults);
    // Taken before the launch and keyed by the record's key. Only a pot that was 0 beforehand is
    // checked later: a pot of -5 put there by the damage is not the launch's doing. A replay with
    // no entry reads as false and is passed over.
    std::map<std::int64_t, bool> missingPot;
    for (const auto& replay : services.store.fetchOrEmpty<SpotReplay>())
        missingPot[replay->persistentModelID().key] = replay->finalPotChips() == 0;

    HandRange workingRange;
    AppLaunch{
        .library = services.library,
        .workingRange = workingRange,
        .store = services.launch,
        .defaults = defaults,
        .launchAlerts = {},
        .storeInMemory = false,
    }
        .run();

    for (const auto& replay : services.store.fetchOrEmpty<SpotReplay>())
        if (missingPot[replay->persistentModelID().key])
            fuzz::check(replay->finalPotChips() >= 0, "a final pot the launch fills in is never negative");
    for (const auto& spot : services.store.fetchOrEmpty<SpotModel>()) {
        const auto first = services.store.restoreSession(*spot, services.executor, {});
        // The comparison starts from the restored session and not from the damaged columns, since
        // restoring may already have replaced values. A session that has no ID or cannot be
        // written has nothing to compare.
        if (!first->spotID() || !services.store.write(*first))
            continue;
        const auto record = services.store.spotModel(*first->spotID());
        fuzz::check(record != nullptr, "a written spot can be fetched");
        const auto second = services.store.restoreSession(*record, services.executor, {});
        fuzz::check(sameSpot(*first, *second), "a stored spot written back and restored is the same spot");
    }

    // Damage can give two rows the same ID, so each ID is listed once, and only if the store finds
    // a spot by it. This makes the list's length the number of tabs expected below.
    QStringList remembered;
    for (const auto& spot : services.store.fetchOrEmpty<SpotModel>())
        if (const QString id = QString::fromStdString(spot->id().uuidString());
            !remembered.contains(id) && services.store.spotModel(spot->id()))
            remembered.push_back(id);
    defaults.setString(QString::fromLatin1(openSpotIDsKey), remembered.join(u','));
    // The first remembered spot is the active tab, or "start" when no spot is left.
    defaults.setString(QString::fromLatin1(activeSpotTabIDKey), remembered.value(0, u"start"_s));
    TabManager tabs(defaults, services.executor, {}, AnalyticsRecorder{});
    // The store and both preferences have to be in place before restoreTabs, which reopens the
    // tabs from them.
    tabs.setStore(&services.store);
    tabs.restoreTabs();
    fuzz::check(tabs.sessions().size() == std::size_t(remembered.size()), "every remembered stored spot reopens");
    tabs.rememberTabs();
    // Compared as one joined text, so the order of the tabs counts as well as their number.
    fuzz::check(defaults.string(QString::fromLatin1(openSpotIDsKey)) == remembered.join(u','),
                "reopened tabs are remembered the same");
    QFile::remove(defaults.filePath());
    return 0;
}
