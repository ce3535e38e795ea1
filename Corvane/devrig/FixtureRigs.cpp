/*
 * Rebuilds the spot library for work on Home, either from the fixed demo spots or from a
 * hand-history file. Both stages empty the library through resetLibrary before they write
 * anything. The demo stage then creates its spots, folders, stars and tags in the same call and
 * leaves only the tab work to a scheduled callback. The import stage can shape its folder only in
 * the bulk import's answer, since the spots do not exist before that. Whatever runs later holds
 * the rig's session through a QPointer, because the session may be gone by then.
 */
#include "Corvane/devrig/FixtureRigs.h"

#include "Corvane/analysis/BoardSlots.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/spots/HHBulkImport.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/handhistory/HHParser.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/startup/SystemLog.h"
#include "CorvanePersistence/store/ModelContainer.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "CorvanePersistence/store/SqliteDatabase.h"

#include <QFile>
#include <QPointer>
#include <QString>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>
#include <string>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace corvane::FixtureRigs {

namespace {

// Names are compared exactly. When several spots share a name, the one that comes first in
// recents() wins; no match gives null.
std::shared_ptr<SpotModel> firstNamed(const SpotStore& store, const std::string& name)
{
    const auto& spots = store.recents();
    const auto found = std::ranges::find_if(spots, [&name](const auto& spot) { return spot->name() == name; });
    return found == spots.end() ? nullptr : *found;
}

// A session destroyed before the deferred call reads as null here, and nothing is closed.
void closeRigTab(TabManager& tabs, const QPointer<SpotSession>& session)
{
    if (session)
        tabs.close(*session, false);
}

// Six spots of the imported folder loose, the 7th and 8th starred, the 11th tagged, every
// folder open.
void shapePerformanceFolder(SpotStore& store, Preferences& defaults)
{
    const auto folders = store.folders();
    // The library was emptied before the import, so the front folder is taken as the one the
    // import filled. Without a folder there is nothing to shape.
    if (folders.empty())
        return;
    // Taken once before the changes, so the indexes below keep meaning the same spots while the
    // folder loses its first six.
    const SpotStore::Spots spots = store.spots(*folders.front());
    // Each bound is cut to the number of spots, so a small import is shaped as far as it reaches:
    // with 7 spots, indexes 0 to 5 become loose, only index 6 is starred and none is tagged.
    for (std::size_t index = 0; index < std::min<std::size_t>(6, spots.size()); ++index)
        store.assignToFolder(*spots[index], nullptr);
    for (std::size_t index = 6; index < std::min<std::size_t>(8, spots.size()); ++index)
        store.star(*spots[index], std::chrono::system_clock::now());
    if (spots.size() >= 11)
        store.setTags(*spots[10], {"review"});
    HomeFoldersQuery::saveOpenFolderIDs(store.folderIDs(), defaults);
}

// While it lives, deleted rows are not overwritten with zeros in the file, as the system's
// SQLite does by default: a reset library would otherwise write every page its spots' seats
// filled once more, through the write-ahead log. The rigs' libraries hold nothing private.
class ZeroedDeletesOff {
public:
    explicit ZeroedDeletesOff(SqliteDatabase& database) : mDatabase(database)
    {
        auto& current = mDatabase.statement("PRAGMA secure_delete");
        current.step();
        mWas = current.columnInt64(0);
        current.reset();
        mDatabase.execute("PRAGMA secure_delete=FAST");
    }
    // An exception leaving a destructor would end the program, so a failed restore is only logged.
    ~ZeroedDeletesOff()
    {
        try {
            mDatabase.execute(fmt::format("PRAGMA secure_delete={}", mWas));
        } catch (const std::exception& failure) {
            SystemLog::write(std::string("[Rigs] could not zero deleted rows again: ") + failure.what());
        }
    }
    ZeroedDeletesOff(const ZeroedDeletesOff&) = delete;
    ZeroedDeletesOff& operator=(const ZeroedDeletesOff&) = delete;

private:
    SqliteDatabase& mDatabase;
    std::int64_t mWas = 0;
};

} // namespace

void resetLibrary(SpotStore& store)
{
    // Declared before the batch and so destroyed after it, which keeps the setting in force until
    // the batch's writes are done.
    ZeroedDeletesOff fast(store.mainContext().container().database());
    SpotStore::WriteBatch batch = store.openWriteBatch();
    // A list of its own, because the refresh in the loop concerns the very list that recents()
    // hands out.
    const SpotStore::Spots spots = store.recents();
    // As deleting a spot does, without decoding the seats' weights of spots nobody sees again.
    for (const auto& spot : spots) {
        store.removePendingTabPromotion(spot->id());
        store.mainContext().removeUnread(*spot);
        store.persist("delete");
        store.refresh();
    }
    for (const auto& folder : store.folders())
        store.deleteFolder(*folder);
    batch.end();
}

// The session is only a carrier for the name and board and dies on return; the stored spot is
// looked up again by name, so a name should be unique in the library. An hoursAgo of 96 sets the
// last change 345,600 seconds back.
std::shared_ptr<SpotModel> makeFixtureSpot(const WorkspaceRigs::Workspace& workspace, const std::string& name,
                                           const FixtureBoard& board, std::optional<double> hoursAgo)
{
    const std::unique_ptr<SpotSession> session = workspace.tabs.makeSession();
    session->setName(QString::fromStdString(name));
    session->boardSlots().setBoard(BoardSlots::Strings(board.begin(), board.end()));
    workspace.store.write(*session);
    std::shared_ptr<SpotModel> spot = firstNamed(workspace.store, name);
    if (spot && hoursAgo)
        spot->setUpdatedAt(std::chrono::system_clock::now() -
                           std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(*hoursAgo * 3600.0)));
    return spot;
}

void stageDemoFolders(const QString& value, const std::optional<QString>& backgroundTab,
                      const WorkspaceRigs::Workspace& workspace)
{
    SpotStore& store = workspace.store;
    resetLibrary(store);
    // A slot stays null when its spot was not found after writing, hence the checks before each
    // use below.
    std::array<std::shared_ptr<SpotModel>, demoSpots.size()> made;
    for (std::size_t index = 0; index < demoSpots.size(); ++index)
        made[index] =
            makeFixtureSpot(workspace, demoSpots[index].name, demoSpots[index].board, demoSpots[index].hoursAgo);

    if (value != u"zero"_s) {
        const auto bounty = store.createFolder("Bounty", false);
        const auto reviews = store.createFolder("Hand Reviews", false);
        store.createFolder("Edge Cases", false);
        // The numbers are positions in demoSpots, so reordering that array changes what is filed,
        // starred and tagged. Positions 5 and 6 stay loose, and the third folder stays empty.
        const std::pair<std::size_t, const FolderModel*> filing[] = {
            {0, bounty.get()}, {1, bounty.get()}, {2, reviews.get()}, {3, reviews.get()}, {4, reviews.get()}};
        for (const auto& [index, folder] : filing)
            if (made[index])
                store.assignToFolder(*made[index], folder);
        HomeFoldersQuery::saveOpenFolderIDs(store.folderIDs(), workspace.tabs.defaults());
        const auto now = std::chrono::system_clock::now();
        if (made[5])
            store.star(*made[5], now - 7200s);
        if (made[2])
            store.star(*made[2], now - 3600s);
        const std::pair<std::size_t, std::vector<std::string>> tagging[] = {
            {2, {"review"}}, {3, {"bounty", "icm"}}, {0, {"bounty"}}};
        for (const auto& [index, tags] : tagging)
            if (made[index])
                store.setTags(*made[index], tags);
    }
    store.refresh();

    // The references bind to the tab manager and the store themselves, not to the workspace
    // parameter, which need not live until the next turn.
    workspace.schedule(0ms, [&tabs = workspace.tabs, &store, session = QPointer<SpotSession>(&workspace.session),
                             backgroundTab] {
        closeRigTab(tabs, session);
        if (!backgroundTab)
            return;
        const auto& spots = store.recents();
        // The value "1" takes the first spot that is no draft; other values must equal a spot's
        // name exactly, and a draft can match too.
        const auto chosen = std::ranges::find_if(spots, [&backgroundTab](const auto& spot) {
            return *backgroundTab == u"1"_s ? !spot->isDraft() : QString::fromStdString(spot->name()) == *backgroundTab;
        });
        if (chosen == spots.end())
            return;
        tabs.open((*chosen)->id());
        // Clearing the active tab after the open leaves Home in front.
        tabs.setActiveID(std::nullopt);
    });
}

void stageHomePerformance(const QString& path, std::optional<std::int64_t> rows,
                          const WorkspaceRigs::Workspace& workspace)
{
    SpotStore& store = workspace.store;
    resetLibrary(store);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SystemLog::write("[HomePerf] rig: cannot read " + path.toStdString());
        return;
    }
    const QByteArray text = file.readAll();
    SessionParse parsed = HHParser::parse(std::string_view(text.constData(), std::size_t(text.size())));
    // A negative count becomes 0 and a missing one means every hand; the loop also stops at the
    // hands parsed. With 120 hands, -5 selects none and 500 selects 120.
    const std::size_t count = rows ? std::size_t(std::max<std::int64_t>(*rows, 0)) : parsed.hands.size();
    std::set<std::string> selection;
    for (std::size_t index = 0; index < std::min(count, parsed.hands.size()); ++index)
        selection.insert(parsed.hands[index].id);
    SystemLog::write("[HomePerf] rig: importing " + std::to_string(selection.size()) + " hands…");
    // Without an executor the import and its answer never run, so the library stays empty and the
    // rig's tab stays open.
    if (!workspace.executor)
        return;

    // The hands and the selection are moved into shared constant data, so neither local may be
    // read after this.
    HHBulkImport::Request request{
        .hands = std::make_shared<const std::vector<ParsedHand>>(std::move(parsed.hands)),
        .selection = std::make_shared<const std::set<std::string>>(std::move(selection)),
        .folderName = performanceFolder,
        .sourceFiles = {},
        .sourceFileName = performanceSourceFile,
        .importedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
        .target = HHBulkImport::FolderTarget::named,
    };
    HHBulkImport::run(std::move(request), store, *workspace.executor, {},
                      [&tabs = workspace.tabs, store = QPointer<SpotStore>(&store),
                       session = QPointer<SpotSession>(&workspace.session)](const HHBulkImport::Answer&) {
                          if (!store)
                              return;
                          // Shaping comes before the refresh, and the count is logged after it.
                          shapePerformanceFolder(*store, tabs.defaults());
                          store->refresh();
                          SystemLog::write("[HomePerf] rig: seeded " + std::to_string(store->recents().size()) +
                                           " spots");
                          closeRigTab(tabs, session);
                      });
}

} // namespace corvane::FixtureRigs
