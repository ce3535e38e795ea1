#pragma once

#include "Corvane/devrig/ShellRigs.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string_view>

class QProcessEnvironment;

namespace corvane {

class AnalysisPipeline;
class Executor;
class SpotSession;
class SpotStore;
class TabManager;

// The rigs that take over the first spot workspace of a run: the range self-test over two
// launches, the demo boards and ranges, and the fixture libraries. Everything is synchronous,
// on the GUI thread, inside the workspace's first rebind.
namespace WorkspaceRigs {

// What a rig acts on: the workspace's own spot, its pipeline, and the window's library and tabs.
struct Workspace {
    SpotSession& session;
    AnalysisPipeline& pipeline;
    SpotStore& store;
    TabManager& tabs;
    // Where an import builds its spots; none runs no import.
    Executor* executor = nullptr;
    // The steps that wait for a later turn of the event loop.
    ShellRigs::Scheduler schedule = ShellRigs::timerScheduler();
};

// The range most demo scenarios give Hero.
inline constexpr std::string_view demoRange =
    "22+,A2s+,K6s+,Q8s+,J8s+,T8s+,97s+,86s+,75s+,65s,54s,A5o+,K9o+,Q9o+,J9o+,T9o";
inline constexpr std::string_view selfTestFileName = "corvane-selftest.crange";
inline constexpr int selfTestFailedStatus = 1;

// The first of CORVANE_SET_RANGE, CORVANE_REPORT, CORVANE_T2_DEMO, CORVANE_DEMO_FOLDERS,
// CORVANE_PERF_HOME and CORVANE_FELT_RIG present decides; true when a rig took the spot over,
// and then the pipeline asks for no analysis of its own. False outside an isolated run.
bool runEnvironmentRigs(const QProcessEnvironment& environment, const Workspace& workspace);

// From here on no spot is written on its own, and the write already waiting is dropped.
void holdWrites(const Workspace& workspace);

// Hero's selected combinations on the grid, each cell's weight times its combinations rounded.
int heroCombos(SpotSession& session);

// Sets Hero's range, writes the spot and the tab memory, prints the count and ends the run.
void setRange(const QString& range, const Workspace& workspace);
// Prints the restored count and the round trip's verdict, and ends the run.
void report(const Workspace& workspace);

// A folder of this user's own for the self-test's file, "corvane-" and the user id in the
// runtime folder (else the temporary one), made 0700; none when the name is a symlink or
// belongs to someone else.
std::optional<std::filesystem::path> privateFolder();
// Exports Hero's range to a range file in the folder, clears it, reads the file back and
// answers whether Hero's range is again what it was.
bool rangeFileRoundTrip(SpotSession& session, const std::optional<std::filesystem::path>& folder);

// Stages the named demo scenario, or for "spot:<name>" that stored spot, into the workspace's
// spot; a name that matches nothing stages nothing. Then the board goes to the analyzer and
// one analysis is asked for.
void stageScenario(const QString& name, const Workspace& workspace);
// The board and Hero's weights of the first stored spot of that name; false, with nothing
// changed, when there is none or it has no Hero seat.
bool loadStoredSpot(const std::string& name, const Workspace& workspace);

} // namespace WorkspaceRigs

} // namespace corvane
