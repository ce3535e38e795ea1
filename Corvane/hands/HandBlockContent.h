#pragma once

#include "Corvane/hands/SpotReplayStore.h"

#include <map>
#include <optional>
#include <string>

namespace corvane {

class PlayedHandStore;
class SpotModel;

// What the views of a spot's played hand show, read in one pass from the library: the replay
// plan and its cursor, the tournament summary that belongs to it and the player labels of its
// source. Equal contents draw the same.
struct HandBlockContent {
    SpotReplayStore::Plan plan;
    std::optional<HHStreet> cursor;
    // The tournament number of the recorded summary; none without one.
    std::optional<std::string> summaryNumber;
    std::string contextNote;
    // The tournament number, else the imported file's name, else "".
    std::string aliasSource;
    // Player ID to label, for that source.
    std::map<std::string, std::string> aliases;
    // The spot has no import provenance: the hand was entered by hand.
    bool isManual = false;

    // The content of a stored spot; none when the spot is deleted, in no context or without a
    // replay.
    static std::optional<HandBlockContent> make(const SpotModel& spot, PlayedHandStore& store);

    bool operator==(const HandBlockContent&) const = default;
};

} // namespace corvane
