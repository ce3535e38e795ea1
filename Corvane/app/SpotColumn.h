#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvane {

// Where the spot workspace puts its blocks under the Board row: the blocks up to and including
// the Hand block stacked at the full width, the rest cut into side-by-side columns of nearly
// even height, and a last Notes block at the foot of the shortest column, stretched to fill
// the height left. Pure arithmetic over block keys and reported heights, in points; sizes
// before the zoom are multiplied by it, the tolerances are not.
namespace SpotColumn {

inline const std::string handKey = "blockHandVisible";
inline const std::string notesKey = "blockNotesVisible";

// Points before the zoom.
inline constexpr double gap = 12;
inline constexpr double topInsetWithBoard = 6;
inline constexpr double topInsetWithoutBoard = 14;
inline constexpr double bottomInset = 14;
inline constexpr double leadingInset = 14;
inline constexpr double trailingInset = 16;
inline constexpr double notesMinimum = 112;
// Column heights and split scores closer than this count as equal.
inline constexpr double tieTolerance = 1e-9;
// The smallest height change taken up outside a live resize.
inline constexpr double changeThreshold = 0.5;

// Reported heights by block key.
using Heights = std::unordered_map<std::string, double>;

struct Plan {
    // The keys the plan was made for, Notes included.
    std::vector<std::string> blocks;
    // The requested column count, at least 1.
    int blockColumns = 1;
    // Stacked at the full width at the top, in order.
    std::vector<std::string> spanning;
    // Left to right, each top to bottom; a column may be empty.
    std::vector<std::vector<std::string>> columns;
    // The height given to a filling Notes block; none when Notes does not fill.
    std::optional<double> notesFill;

    bool operator==(const Plan&) const = default;
};

// A previous plan made for the same keys and column count keeps its arrangement; only the
// Notes fill follows the heights and the available height. A zoom that is not positive and
// finite counts as 1, an available height that is negative or not finite as 0, a missing,
// negative or not finite block height as 0.
Plan plan(const std::vector<std::string>& blocks, const Heights& heights, int columns, bool boardShown,
          const Plan* previous, double available, double zoom);

// One column's width in a blocks area of this width.
double columnWidth(int columns, double width, double zoom);

// The keys' heights plus one gap after each; 0 for no keys.
double stackHeight(const std::vector<std::string>& keys, const Heights& heights, double gap);

// How many consecutive blocks go into each of the columns: the first cutting, earliest columns
// fullest, whose tallest minus shortest column is least; a later cutting wins only when it is
// lower by more than the tie tolerance. One count of all blocks below two columns; a negative
// or not finite height counts as 0.
std::vector<int> splitCounts(const std::vector<double>& heights, int columns, double gap);

} // namespace SpotColumn

// The heights the workspace plans with, kept for the life of its page. It decides whether a
// newly reported height changes the arrangement, and holds the drawn arrangement while the
// window's edge is dragged. Changing it redraws nothing by itself.
class SpotColumnHeights {
public:
    using Planner = std::function<SpotColumn::Plan(const SpotColumn::Heights&)>;

    // What the planner uses.
    SpotColumn::Heights heights;
    // The last height reported for each key.
    SpotColumn::Heights measured;
    // Keys adopted wholesale when a live resize ended that have not reported since.
    std::set<std::string> takenWhole;
    // The plan the block columns drew last.
    std::optional<SpotColumn::Plan> drawn;
    bool liveResizing = false;

    // Takes a key's new height; true when the arrangement (spanning blocks, columns or Notes
    // fill) changed. A change of half a point or less is not taken up, except in a key's first
    // report after a live resize.
    bool record(const std::string& key, double height, const Planner& plan);
    // Ends a live resize, taking every height measured meanwhile; true when one was running.
    bool endLiveResize();
};

} // namespace corvane
