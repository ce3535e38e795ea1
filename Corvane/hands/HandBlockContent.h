#pragma once

#include "Corvane/hands/HandBlockDisplay.h"
#include "Corvane/hands/SpotReplayStore.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

class PlayedHandStore;
class SpotModel;

// What the views of a spot's played hand show, read in one pass from the library: its heading
// line and rows, the replay plan and its cursor, the tournament summary that belongs to it, the
// overlay's title lines and the player labels of its source. Equal contents draw the same.
struct HandBlockContent {
    HandBlockDisplay::MetaLine meta;
    std::vector<HandBlockDisplay::Row> rows;
    SpotReplayStore::Plan plan;
    std::optional<HHStreet> cursor;
    // The tournament number of the recorded summary; none without one.
    std::optional<std::string> summaryNumber;
    std::string contextNote;
    std::string overlayTitle;
    std::string overlaySubtitle;
    // The tournament number, else the imported file's name, else "".
    std::string aliasSource;
    // Player ID to label, for that source.
    std::map<std::string, std::string> aliases;
    // The spot has no import provenance: the hand was entered by hand.
    bool isManual = false;

    // The content of a stored spot; none when the spot is deleted, in no context or without a
    // replay.
    static std::optional<HandBlockContent> make(const SpotModel& spot, PlayedHandStore& store);

    // Whether the hand counts in dollars: the import's game kind decides ("tournament" no,
    // "cash" yes); without an import, or for another kind, a hand counted in cents is cash.
    static bool isCash(const std::optional<std::string>& gameKind, HHMoneyUnit unit);

    bool operator==(const HandBlockContent&) const = default;
};

} // namespace corvane
