#pragma once

#include "Corvane/hands/HandBlockContent.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace corvane {

// What the views of a played hand show of it, worked out from its content. The action strip's
// pieces for now: the rows of the hand, one per street, and the strip's elements with the one
// at the replay cursor.
namespace HandBlockDisplay {

// The player whose alias a pill's position may rename: the alias source and the player there.
struct AliasRenameTarget {
    std::string sourceID;
    std::string playerID;
    std::string position;

    bool operator==(const AliasRenameTarget&) const = default;
};

// One action of a street on the strip.
struct StripPill {
    // The player's alias, else the seat's position, else the player's name.
    std::string position;
    // Big blinds behind after the action.
    std::string stack;
    // "Fold", "Check", "Call", "Bet 2.5", "Raise 7.5" (big blinds).
    std::string act;
    bool isHero = false;
    bool isAggression = false;
    std::optional<AliasRenameTarget> renameTarget;
    // The action's flat index over every street, posts included.
    std::optional<std::int64_t> action;
    std::optional<HHStreet> street;

    bool operator==(const StripPill&) const = default;
};

// A street of the hand: its title ("PREFLOP", "FLOP", "TURN", "RIVER") and the pills of its
// actions other than the posts.
struct CompactRow {
    std::string name;
    std::vector<std::string> boardSlice;
    std::vector<StripPill> pills;
    std::optional<HHStreet> street;

    bool operator==(const CompactRow&) const = default;
};

// A street mark (its title) or a pill.
using StripElement = std::variant<std::string, StripPill>;

struct Strip {
    std::vector<StripElement> elements;
    // The element at the cursor; none without a cursor.
    std::optional<std::size_t> cursor;

    bool operator==(const Strip&) const = default;
};

std::vector<CompactRow> compactRows(const HandBlockContent& content);

// The marks and pills in order. The cursor's action picks the pill of that action; a cursor
// on a post, or a street alone, picks the last pill not after the cursor's street, else the
// last pill.
Strip stripPills(const std::vector<CompactRow>& rows, std::optional<HHStreet> cursorStreet,
                 std::optional<std::int64_t> cursorAction);

} // namespace HandBlockDisplay

} // namespace corvane
