#pragma once

#include "Corvane/hands/HHImportAssembly.h"
#include "CorvanePersistence/handhistory/ParsedHand.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace corvane {

class Executor;
class FolderModel;
class SpotModel;
class SpotStore;

} // namespace corvane

// The last step of a hand-history import: one spot per picked hand the folder does not hold
// yet, with its provenance and replay, a replay for the folder's imported spots that lack one,
// and a truthful count of what reached the disk. Everything that touches the library runs on
// the GUI thread; only the plans are built on the pool.
namespace corvane::HHBulkImport {

enum class FolderTarget : std::uint8_t {
    named,     // add to the first folder of the name, else create it
    newFolder, // always create a folder
};

struct Collision {
    std::string name; // trimmed
    std::int64_t matchCount = 0;

    bool operator==(const Collision&) const = default;
};

struct Outcome {
    std::int64_t importedCount = 0; // spots created and saved
    std::string folderName;         // trimmed
    bool reusedFolder = false;
    std::int64_t skippedDuplicates = 0; // picked hands neither created nor given a replay
    std::int64_t attachedReplays = 0;   // existing spots given a replay and saved
    // False when a save failed: the counts then hold only what reached the disk.
    bool allWritten = true;

    bool operator==(const Outcome&) const = default;
};

enum class Failure : std::uint8_t { emptyFolderName, nothingToImport };

struct Answer {
    std::optional<Outcome> outcome;
    std::optional<Failure> failure;
};

// Work items between two progress reports.
inline constexpr std::size_t importChunk = 25;
// How long one save of a run may take on the GUI thread before its next steps are made smaller.
inline constexpr std::chrono::nanoseconds saveBudget = std::chrono::milliseconds(8);

// The items of a run's next step, after a step of step items whose save of items took so long:
// as many as would have fit in the budget at that pace, fewer at once, more only one at a time,
// at least one and at most a chunk.
std::size_t nextStep(std::size_t step, std::size_t items, std::chrono::nanoseconds took,
                     std::chrono::nanoseconds budget);

// The folders whose name is exactly the trimmed name, in display order; none for a blank name.
std::vector<std::shared_ptr<FolderModel>> folders(const std::string& name, SpotStore& store);
// The hand ids already imported into the first folder of the name.
std::set<std::string> duplicateIDs(const std::string& folderName, SpotStore& store);
// The hand ids of the folder's spots that have import provenance.
std::set<std::string> handIDs(const FolderModel& folder, SpotStore& store);
// The folder's imported spots without a replay, by hand id; the first spot of an id wins.
std::map<std::string, std::shared_ptr<SpotModel>> spotsMissingReplays(const FolderModel& folder, SpotStore& store);

// The question asked when folders of the name exist.
QString collisionTitle(const std::string& name, std::int64_t count);
QString collisionMessage(std::int64_t count);

// The spot of the plan, inserted into the main context with its seats, provenance and replay;
// nothing is saved.
std::shared_ptr<SpotModel> makeSpot(const HHImportAssembly::SpotPlan& plan, SpotStore& store);
// Empties the Hero seat's weights when they are exactly Hero's own holding at 1; whether it did.
bool clearAutoHeroRange(SpotModel& spot, const SpotReplayStore::Plan& plan);

struct Request {
    // Every hand of the pick, in parse order, shared with the parse: the run reads them on the pool.
    std::shared_ptr<const std::vector<ParsedHand>> hands;
    // The picked hand numbers, shared with the picker rather than copied: the run reads them on
    // the pool, and the picker changes them as a copy of its own while they are shared.
    std::shared_ptr<const std::set<std::string>> selection;
    std::string folderName; // as typed
    std::map<std::string, std::string> sourceFiles;
    std::string sourceFileName;
    std::chrono::sys_seconds importedAt{};
    FolderTarget target = FolderTarget::named;
    // How long a save may take before the steps get smaller (see run).
    std::chrono::nanoseconds saveBudget = HHBulkImport::saveBudget;
};

// How far a run has come: the items (new spots and replays attached) on disk so far, of all the
// run's items.
using Progress = std::function<void(std::size_t written, std::size_t total)>;
using Done = std::function<void(const Answer&)>;

// Runs the import on the GUI thread in chunks, with the progress reported at the end of each;
// the pick is sorted and the plans are built through the executor's background jobs, those of
// the new hands a chunk or two ahead of their spots, so that no more plans are held than that.
// A chunk goes in steps: a step's spots are made in one turn and saved in the next, a whole
// chunk at a time while its saves stay within the request's budget, fewer items a step (down
// to one) while they take longer, as they do once the library file is large; the last save
// goes under the import's reason, then in a turn of its own one refresh lists the new spots
// without reading the table again. The first failed save stops the run: its step stays
// pending for the store's next save (at the latest the one at quit) and is not listed, so the
// counts hold what is on disk. Answers once through done, unless the store goes away or the
// application quits first (then the counts left go to the system log). The executor outlives
// the run.
void run(Request request, SpotStore& store, Executor& executor, Progress progress, Done done);

} // namespace corvane::HHBulkImport
