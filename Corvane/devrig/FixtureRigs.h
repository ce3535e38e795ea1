#pragma once

#include "Corvane/devrig/WorkspaceRigs.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

class SpotModel;
class SpotStore;

// The rigs that rebuild the library from fixtures for work on Home: seven demo spots with
// folders, stars and tags, or a hand-history file imported into one folder and shaped so that
// Home shows every kind of row.
namespace FixtureRigs {

using FixtureBoard = std::array<const char*, 5>;

struct DemoSpot {
    const char* name;
    FixtureBoard board;
    double hoursAgo;
};

inline constexpr std::array<DemoSpot, 7> demoSpots{{
    {"Bounty_Preflop_Call", {"", "", "", "", ""}, 96},
    {"Bounty15_Sb_Vs_bb", {"Kc", "Ah", "Jc", "3s", "Tc"}, 90},
    {"Q2_Hand", {"Js", "9h", "8c", "7s", "5c"}, 18},
    {"MainEvent_DeadCards_Edge_Case", {"Qs", "Jh", "9c", "Ks", "Jc"}, 20},
    {"Cash_Hand_Review", {"Qd", "3d", "9h", "5d", ""}, 120},
    {"4bet_Preflop_BTNvsCO", {"Ks", "7c", "5d", "8h", "6s"}, 110},
    {"Bluff_Candidates_Draw_History", {"As", "7s", "Th", "6d", "3c"}, 500},
}};

inline constexpr auto performanceFolder = "Bounty Hunters Special $15 · Jul 5";
inline constexpr auto performanceSourceFile = "fixture.txt";

// Deletes every spot (dropping its pending tab promotion, its seats left undecoded) and every
// folder, in one write batch: one save and one refresh at the end. Open tabs are left alone.
void resetLibrary(SpotStore& store);

// A new spot as a new tab would hold it, with the name and board, written as a stored spot
// without a tab; its last change is moved back by the hours, in memory until the next save.
// None when the written spot cannot be found.
std::shared_ptr<SpotModel> makeFixtureSpot(const WorkspaceRigs::Workspace& workspace, const std::string& name,
                                           const FixtureBoard& board, std::optional<double> hoursAgo);

// CORVANE_DEMO_FOLDERS: the seven demo spots, and unless the value is "zero" their folders,
// stars and tags. Then, on the next turn, the rig's own tab closes unsaved and the spot named by
// backgroundTab ("1": the first stored spot that is no draft) opens behind Home.
void stageDemoFolders(const QString& value, const std::optional<QString>& backgroundTab,
                      const WorkspaceRigs::Workspace& workspace);

// CORVANE_PERF_HOME: imports the first rows hands of the file (all when none) into the fixture
// folder, then takes six spots out of it, stars the 7th and 8th, tags the 11th and closes the
// rig's own tab.
void stageHomePerformance(const QString& path, std::optional<std::int64_t> rows,
                          const WorkspaceRigs::Workspace& workspace);

} // namespace FixtureRigs

} // namespace corvane
