#pragma once

#include "Corvane/devrig/WorkspaceRigs.h"
#include "Corvane/hands/SpotReplayStore.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace corvane {

// CORVANE_FELT_RIG: the library reset to one spot holding a complete played hand for 2 to 9
// players, to work on the felt table. Hero holds Kd Jd, raises, bets flop and turn, is raised
// and calls, checks the river and loses to a set of nines.
namespace FeltRig {

struct Roles {
    const char* hero;
    const char* villain;
    // None at two and three players.
    const char* third;
};

// The player count held to 2 ... 9.
int players(std::int64_t asked);
const Roles& roles(int players);
// The spot's name: "KdJd_6max_felt".
std::string spotName(int players);
// The whole hand, its pots worked out through the chip ledger street by street.
SpotReplayStore::Plan feltRigPlan(int players);

inline constexpr std::chrono::milliseconds largeTableDelay{1200};

// Resets the library, stores the fixture spot with its replay and the hand block's table view;
// on the next turn closes the rig's own tab and opens the spot, and with largeTable asks for
// the large hand table 1.2 s later.
void stageFeltTable(std::int64_t asked, bool largeTable, const WorkspaceRigs::Workspace& workspace);

// The felt table's own step after the rig (the window centred on the sharpest screen, the
// replay step and measuring switches). Set by the felt table's view; none does nothing.
void setTableStep(std::function<void()> step);
void runTableStep();

} // namespace FeltRig

} // namespace corvane
