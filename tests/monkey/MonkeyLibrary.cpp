/*
 * Fills a library with spots drawn from a random generator, and compares a library file with what
 * the window showed. The generating half takes its draws from the caller's generator, so folder
 * choice, tags, boards and seats follow from its state. For the comparison, the shown spots are
 * first copied into a map by id, which needs the tabs and the store; the check then needs just
 * that map and the file. It reads the file twice, through plain SQLite for its structure and
 * through the persistence layer for its contents.
 */
#include "tests/monkey/MonkeyLibrary.h"

#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/PersistenceController.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SeatFields.h"
#include "CorvanePersistence/library/SpotMemberModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"

#include <array>
#include <chrono>
#include <set>
#include <sqlite3.h>

using namespace corvane;

namespace monkey {

namespace {

constexpr int FOLDER_COUNT = 12;
const std::array<const char*, 8> tagWords{"srp", "3bet", "cash", "mtt", "bvb", "review", "river", "ICM"};
const std::array<const char*, 13> ranks{"A", "K", "Q", "J", "T", "9", "8", "7", "6", "5", "4", "3", "2"};
const std::array<const char*, 4> suits{"s", "h", "d", "c"};

// Draws an index and a weight from 0.01 to 1.00 for each of up to COMBO_NB rounds. Indices can
// repeat, so the count drawn is an upper bound on the combos touched; a count of 0 returns the
// range as constructed.
WeightedRange seededRange(std::mt19937_64& random)
{
    WeightedRange range;
    const int kept = std::uniform_int_distribution(0, COMBO_NB)(random);
    for (int index = 0; index < kept; ++index)
        range.setAt(std::uniform_int_distribution(0, COMBO_NB - 1)(random),
                    std::uniform_int_distribution(1, 100)(random) / 100.0);
    return range;
}

// Nought to five distinct cards, the rest of the five board empty.
std::vector<std::string> seededBoard(std::mt19937_64& random)
{
    std::vector<std::string> board;
    std::set<std::string> taken;
    // One board in five is empty, two in five have three cards, and four and five cards come up
    // once in five each.
    const int cards = std::array{0, 3, 3, 4, 5}[std::uniform_int_distribution(0, 4)(random)];
    while (static_cast<int>(board.size()) < cards) {
        std::string card = std::string(ranks[std::uniform_int_distribution(0, 12)(random)]) +
                           suits[std::uniform_int_distribution(0, 3)(random)];
        // A card already taken is not added, and the loop draws again until the count is reached.
        // The set keeps its own copy, so the card can then be moved.
        if (taken.insert(card).second)
            board.push_back(std::move(card));
    }
    board.resize(5);
    return board;
}

} // namespace

void addGeneratedSpots(ModelContext& context, std::mt19937_64& random, int spotCount)
{
    const auto now = std::chrono::system_clock::now();
    std::vector<Uuid> folders;
    for (int index = 0; index < FOLDER_COUNT; ++index) {
        auto folder = RecordCreation::folder("Folder " + std::to_string(index + 1), index, now);
        folders.push_back(folder->id());
        context.insert(folder);
    }
    for (int index = 0; index < spotCount; ++index) {
        // Each spot is a minute older than the one before. For example, index 4 becomes "Spot 5",
        // dated five minutes back, filed in a folder since 4 % 3 is 1, and given the optional date
        // since 4 % 4 is 0.
        const auto at = now - std::chrono::minutes(index + 1);
        std::vector<std::string> tags;
        for (const char* word : tagWords)
            if (std::uniform_int_distribution(0, 3)(random) == 0)
                tags.emplace_back(word);
        // A third unfiled, the rest spread over the folders.
        std::optional<Uuid> folder;
        if (index % 3 != 0)
            folder = folders[std::uniform_int_distribution(0, FOLDER_COUNT - 1)(random)];
        auto spot = std::make_shared<SpotModel>(
            Uuid::random(), "Spot " + std::to_string(index + 1), at, at, seededBoard(random), 0, "", false,
            std::map<std::string, std::string>{}, std::vector<std::string>{}, folder,
            index % 4 == 0 ? std::optional<StoreDate>(at) : std::nullopt, tags, std::nullopt, 2);
        context.insert(spot);
        std::vector<std::shared_ptr<SpotMemberModel>> seats;
        const int seatCount = std::uniform_int_distribution(1, 4)(random);
        for (int slot = 0; slot < seatCount; ++slot) {
            auto seat =
                std::make_shared<SpotMemberModel>(Uuid::random(), slot, SeatFields::comboWeights(seededRange(random)),
                                                  std::map<std::string, std::string>{});
            context.insert(seat);
            seats.push_back(std::move(seat));
        }
        spot->setMembers(std::move(seats));
    }
    context.save();
}

ShownSpots shownSpots(const TabManager& tabs, SpotStore& store)
{
    ShownSpots shown;
    for (const auto& spot : store.recents())
        shown[spot->id()] = ShownSpot{spot->name(), spot->boardSlots()};
    // Tabs come after the store's list on purpose: for an id in both, the tab's name and board
    // replace the list's. Tabs without a spot id are skipped.
    for (const auto& session : tabs.sessions())
        if (const auto id = session->spotID())
            shown[*id] = ShownSpot{session->name().toStdString(), session->boardSlots().cardStrings()};
    return shown;
}

// spotCount must not be null, and is written only once the file has opened; on a failed open it
// keeps the caller's value.
std::vector<std::string> checkLibrary(const std::filesystem::path& file, const ShownSpots& shown,
                                      std::int64_t* spotCount)
{
    std::vector<std::string> faults;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, so the message is copied
        // from it before it is closed.
        faults.push_back("the library could not be opened: " + std::string(sqlite3_errmsg(database)));
        sqlite3_close(database);
        return faults;
    }
    sqlite3_stmt* statement = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            verdict += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)) + std::string(" ");
    sqlite3_finalize(statement);
    sqlite3_close(database);
    // A sound file gives the single row "ok", which the loop turns into "ok " with its space. If
    // the statement can't be prepared the verdict stays empty, and that too is reported.
    if (verdict != "ok ")
        faults.push_back("integrity check: " + verdict);

    auto container = PersistenceController::container(false, file);
    std::map<Uuid, std::shared_ptr<SpotModel>> stored;
    for (const auto& spot : container->mainContext().fetch<SpotModel>())
        stored[spot->id()] = spot;
    *spotCount = static_cast<std::int64_t>(stored.size());
    // The comparison runs one way: a stored spot that was not shown is no fault. One shown spot
    // can add two faults, for its name and its board.
    for (const auto& [id, spot] : shown) {
        const auto found = stored.find(id);
        if (found == stored.end()) {
            faults.push_back("\"" + spot.name + "\" (" + id.uuidString() + ") is not in the library");
            continue;
        }
        if (found->second->name() != spot.name)
            faults.push_back("\"" + spot.name + "\" is stored as \"" + found->second->name() + "\"");
        if (found->second->boardSlots() != spot.board)
            faults.push_back("\"" + spot.name + "\" is stored with another board");
    }
    return faults;
}

} // namespace monkey
