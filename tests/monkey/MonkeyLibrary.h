#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace corvane {
class ModelContext;
class TabManager;
class SpotStore;
} // namespace corvane

namespace monkey {

// Files a seeded library of spots into folders, with tags, stars, boards and one to four seats,
// into a running application's library, beside whatever it already holds.
void addGeneratedSpots(corvane::ModelContext& context, std::mt19937_64& random, int spotCount);

// What the window shows of a saved spot: its name and its board.
struct ShownSpot {
    std::string name;
    std::vector<std::string> board;
};
using ShownSpots = std::map<corvane::Uuid, ShownSpot>;

// The saved spots the window shows: every tab that holds a stored spot and the library's list
// that Home shows.
ShownSpots shownSpots(const corvane::TabManager& tabs, corvane::SpotStore& store);

// Opens the library file again on its own: SQLite's integrity check, then every shown spot
// with what was shown. Returns the faults found, one a line; empty when all holds.
std::vector<std::string> checkLibrary(const std::filesystem::path& file, const ShownSpots& shown,
                                      std::int64_t* spotCount);

} // namespace monkey
