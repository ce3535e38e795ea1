// Library files with damaged columns. The input is lines "ZTABLE.ZCOLUMN=value": each sets
// that column in every row of a small complete library, then the library is opened and
// every record read. A value is null, an integer, a real, 'text or x followed by hex digits
// (a blob); a line naming no column of the schema is passed over.
#include "CorvaneCore/base/Error.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/AnalysisModel.h"
#include "CorvanePersistence/library/BoardScenarioModel.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/PlayerAlias.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RangeGroupFields.h"
#include "CorvanePersistence/library/RangeGroupModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/library/ReplayAction.h"
#include "CorvanePersistence/library/ReplayPlayer.h"
#include "CorvanePersistence/library/ReplayStreet.h"
#include "CorvanePersistence/library/ReplayWinner.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SettingsModel.h"
#include "CorvanePersistence/library/SpotFields.h"
#include "CorvanePersistence/library/SpotImportMeta.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/library/SpotReplay.h"
#include "CorvanePersistence/library/TournamentSummary.h"
#include "CorvanePersistence/store/EntitySchema.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/Schema.h"
#include "CorvanePersistence/store/StoreDate.h"
#include "tests/fuzz/FuzzInput.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <string>

using namespace corvane;

namespace {

// Makes a record with its default values, puts it into the context and hands it back, so that fill
// can link records that are already inserted.
template<typename T>
std::shared_ptr<T> inserted(ModelContext& context)
{
    auto record = std::make_shared<T>();
    context.insert(record);
    return record;
}

// One record of every type, linked as a spot with a replay and a range with an analysis.
void fill(ModelContext& context)
{
    auto spot = inserted<SpotModel>(context);
    auto member = inserted<SpotMemberModel>(context);
    // Two groups, so that readEverything gathers more than one colour for this member.
    member->setGroups(std::vector{inserted<RangeGroupModel>(context), inserted<RangeGroupModel>(context)});
    spot->setMembers(std::vector{member});
    spot->setImportMeta(inserted<SpotImportMeta>(context));
    auto replay = inserted<SpotReplay>(context);
    replay->setPlayers(std::vector{inserted<ReplayPlayer>(context)});
    auto street = inserted<ReplayStreet>(context);
    street->setActions(std::vector{inserted<ReplayAction>(context)});
    replay->setStreets(std::vector{street});
    replay->setWinners(std::vector{inserted<ReplayWinner>(context)});
    spot->setReplay(replay);
    auto range = inserted<RangeModel>(context);
    auto analysis = inserted<AnalysisModel>(context);
    analysis->setBoard(inserted<BoardScenarioModel>(context));
    range->setAnalyses(std::vector{analysis});
    inserted<SettingsModel>(context);
    inserted<FolderModel>(context);
    inserted<PlayerAlias>(context);
    inserted<TournamentSummary>(context);
    // Saved once, after every record and link is in place.
    context.save();
}

// The complete library, made once in a folder of its own that is removed at exit.
class Library {
public:
    // Fills the library, then collects the column names through the same container, which is let
    // go when the constructor ends. The paths are set in the body because mFolder is declared
    // last: in an initialiser they would use the folder before it is constructed.
    Library()
    {
        pristine = mFolder.path() / "pristine.store";
        damaged = mFolder.path() / "Corvane.store";
        const auto container = PersistenceController::container(false, pristine);
        fill(container->mainContext());
        // Only the tables of the schema's entities are listed, so a line naming another table in
        // the file is passed over.
        for (const EntitySchema* entity : PersistenceController::schema().entities()) {
            auto& info = container->database().statement("SELECT name FROM pragma_table_info(?)");
            info.bindText(1, entity->tableName());
            while (info.step())
                columns.insert(entity->tableName() + "." + std::string(info.columnText(0)));
            // SQLite refuses to bind to a statement that is still being stepped, so it is reset
            // before the next table name is bound.
            info.reset();
        }
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Written only while the library is made; each input copies it over damaged and works on that
    // copy.
    std::filesystem::path pristine;
    std::filesystem::path damaged;
    std::set<std::string> columns; // "ZTABLE.ZCOLUMN"

private:
    fuzz::ScratchFolder mFolder;
};

// The library is made by the first call. The entry point and damage share this one instance, so
// the names checked belong to the file being copied.
const Library& library()
{
    static const Library made;
    return made;
}

// The forms are tried from the most exact to the loosest: null, a quoted text, a blob, an integer,
// a real, and at last the value as plain text. So 12 is an integer, 12.5 a real and 12abc a text,
// while 'null is the text and not the null value.
void bindValue(sqlite3_stmt* statement, std::string_view value)
{
    std::int64_t integer = 0;
    double real = 0;
    const char* end = value.data() + value.size();
    if (value == "null") {
        sqlite3_bind_null(statement, 1);
    } else if (value.starts_with('\'')) {
        // Only the leading quote is dropped. No closing quote is expected, and one that is there
        // becomes part of the text.
        sqlite3_bind_text(statement, 1, value.data() + 1, static_cast<int>(value.size() - 1), SQLITE_TRANSIENT);
    } else if (value.starts_with('x')) {
        std::string blob;
        // Takes whole pairs of digits: x4a6 gives the single byte 4a and the odd 6 is dropped. A
        // pair that does not start with a hex digit leaves byte at 0, so xzz gives one zero byte.
        for (std::size_t i = 1; i + 1 < value.size(); i += 2) {
            unsigned byte = 0;
            std::from_chars(value.data() + i, value.data() + i + 2, byte, 16);
            blob.push_back(static_cast<char>(byte));
        }
        // SQLite has to take its own copy, as blob is gone before the statement is stepped. A lone
        // x binds an empty blob, not null, since data() of an empty string is not a null pointer.
        sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    } else if (auto [next, error] = std::from_chars(value.data(), end, integer); error == std::errc() && next == end) {
        // Reached only if the number runs to the last character, so 12.5, where the integer stops
        // at the point, goes on to the next test.
        sqlite3_bind_int64(statement, 1, integer);
    } else if (auto [rnext, rerror] = std::from_chars(value.data(), end, real); rerror == std::errc() && rnext == end) {
        // Also takes integers too large for 64 bits: 99999999999999999999 is bound as the real
        // 1e20. The reader accepts nan too, which SQLite stores as NULL.
        sqlite3_bind_double(statement, 1, real);
    } else {
        // Covers the empty value as well, which becomes an empty text.
        sqlite3_bind_text(statement, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
}

// Applies each line that names a column of the schema; identifiers come only from it.
void damage(const std::filesystem::path& file, std::string_view lines)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK)
        std::abort();
    while (!lines.empty()) {
        // The last line may lack its newline: find then gives npos, and the line runs to the end
        // of the input.
        const std::size_t lineEnd = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, lineEnd);
        // Steps over the newline too, but never past the end, which remove_prefix does not allow.
        lines.remove_prefix(std::min(lineEnd + 1, lines.size()));
        const std::size_t equals = line.find('=');
        const std::size_t dot = line.find('.');
        // The column name ends at the first equals sign, so the value may hold points and further
        // equals signs. A line without a point fails here as well, because npos is greater than
        // any position.
        if (equals == std::string_view::npos || dot > equals ||
            !library().columns.contains(std::string(line.substr(0, equals))))
            continue;
        // For ZT.ZC=5 the point is at 2 and the equals sign at 5, so the column is the 5 - 2 - 1 =
        // 2 characters from position 3. With no WHERE clause the value goes into every row.
        const std::string sql = "UPDATE \"" + std::string(line.substr(0, dot)) + "\" SET \"" +
                                std::string(line.substr(dot + 1, equals - dot - 1)) + "\" = ?";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            bindValue(statement, line.substr(equals + 1));
            // An update that breaks a constraint, such as one value for every row of a unique
            // column, is undone as a whole, and the next line is applied.
            sqlite3_step(statement);
        }
        // Also reached when preparing failed; the statement is then null, which finalize accepts
        // and ignores.
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
}

// The values read are dropped: what counts is that each getter and conversion gets through
// whatever the damaged columns hold. An Error thrown on the way ends the reading and is caught by
// the entry point.
void readEverything(ModelContext& context)
{
    for (const auto& spot : context.fetch<SpotModel>()) {
        spot->name();
        spot->createdAt();
        spot->updatedAt();
        spot->starredAt();
        spot->lastOpenedAt();
        SpotFields::boardSlots(spot->boardSlots());
        SpotFields::deadCards(spot->deadCards());
        SpotFields::tags(spot->tags());
        SpotFields::writtenSchemaVersion(spot->schemaVersion());
        spot->importMeta();
        spot->replay();
        // A member list that is absent is read as an empty one.
        for (const auto& member : spot->members().value_or(SpotModel::Members::value_type{})) {
            SeatFields::weightedRange(member->comboWeights());
            // Gathered per member, so the next colour is worked out from that member's groups
            // alone; a member without groups passes an empty list.
            std::vector<std::int64_t> colours;
            for (const auto& group : member->groups().value_or(SpotMemberModel::Groups::value_type{})) {
                RangeGroupFields::cells(group->cellKeys());
                RangeGroupFields::suits(group->suitsRaw());
                RangeGroupFields::suits(group->excludedRaw());
                RangeGroupFields::frequency(group->frequency());
                RangeGroupFields::scope(group->scopeRaw());
                colours.push_back(group->colorIndex());
            }
            RangeGroupFields::nextColorIndex(colours);
        }
    }
    for (const auto& range : context.fetch<RangeModel>()) {
        RangeConversions::weightedRange(range->comboWeights());
        range->createdAt();
        range->updatedAt();
        range->tags();
        range->analyses();
    }
    // Every other record type, as the store materialises it.
    for (const EntitySchema* entity : PersistenceController::schema().entities())
        context.fetch(*entity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Library& files = library();
    std::filesystem::copy_file(files.pristine, files.damaged, std::filesystem::copy_options::overwrite_existing);
    // SQLite would take a log left beside the file by an earlier input as belonging to the new
    // copy, so both companions go before damage opens it. Removing a file that is not there is no
    // error.
    std::filesystem::remove(files.damaged.string() + "-wal");
    std::filesystem::remove(files.damaged.string() + "-shm");
    damage(files.damaged, {reinterpret_cast<const char*>(data), size});
    // Covers the opening and the reading. Only Error counts as an answer; another exception leaves
    // the function and ends the run.
    try {
        const auto container = PersistenceController::container(false, files.damaged);
        readEverything(container->mainContext());
    } catch (const Error&) {
        // A library the store refuses to open is an answer too.
    }
    return 0;
}
