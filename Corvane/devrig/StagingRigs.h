#pragma once

#include <QString>

namespace corvane {

class TabManager;

namespace ShellRigs {
struct Hooks;
}

// Start-up rigs that stage a state of the open spot or of the tab strip that is otherwise
// reached only by hand.
namespace StagingRigs {

// The spots the tab-strip rig makes sure of, with Hero's range.
struct FixtureSpot {
    const char* name;
    const char* heroRange;
};
inline constexpr FixtureSpot tabStripFixtures[] = {{"Preflop Review", "22+,A2s+,KTs+"}, {"Turn Probe", "TT+,AQs+"}};

// CORVANE_P14_RIG, "sticky:<row key>" or "filter:<row key>", on the active spot: pins or
// unpins the row, or steps the row's filter mode none, keep, delete, none. Nothing on Home,
// for any other form, or while the active filter has no filtering.
void stageAnalysisRow(TabManager& tabs, const QString& value);

// CORVANE_P3_RIG: "rename" stores the fixture spots the library lacks, opens every stored spot
// in name order and renames the last tab; "customize" asks the open spot for its Customize
// Panel. Anything else does nothing.
void stageTabStrip(const QString& value, const ShellRigs::Hooks& hooks);

} // namespace StagingRigs

} // namespace corvane
