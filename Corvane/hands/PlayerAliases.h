#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class PlayedHandStore;
class PlayerAlias;
class SpotModel;

} // namespace corvane

// The user's labels for players of imported hands, each under a source (a tournament number,
// else the export file's name) and the player's ID, at most one row per pair. Lookups fetch
// every row and compare in memory; a failed fetch counts as no rows, except while setting or
// removing a label, which then writes nothing and reports it to the store's sink.
namespace corvane::PlayerAliases {

// Source ID to the IDs of the players whose label matched a search.
using SearchMap = std::map<std::string, std::set<std::string>>;

// The source of a spot's labels: its replay's tournament number, else its import's file name,
// else "".
std::string aliasSource(const SpotModel& spot);

// The rows of exactly this player and source, in store order.
std::vector<std::shared_ptr<PlayerAlias>> fetchPlayerAliases(const std::string& playerID, const std::string& sourceID,
                                                             PlayedHandStore& store);

// Sets the label, trimmed of white space and line breaks, keeping the pair's first row and
// deleting the others; saves under "set player alias" and announces the change unless the one
// row already held it. A label that trims to nothing removes the pair's label. The row; none
// when removed or when the labels could not be read.
std::shared_ptr<PlayerAlias> setPlayerAlias(std::string_view label, const std::string& playerID,
                                            const std::string& sourceID, PlayedHandStore& store);

// Deletes every row of the pair, saving under "remove player alias"; nothing when there is none.
void removePlayerAlias(const std::string& playerID, const std::string& sourceID, PlayedHandStore& store);

// Player ID to label for the source, the first row of a player winning; empty for "".
std::map<std::string, std::string> playerAliases(const std::string& sourceID, PlayedHandStore& store);

// The players whose lower-cased label contains the text (Home lower-cases it first); empty
// for "".
SearchMap playerAliasMap(const std::string& text, PlayedHandStore& store);

// Whether a player of the stored, non-draft spot's replay is in the map under the spot's own
// alias source.
bool hasPlayer(const SpotModel& spot, const SearchMap& sourceSets);

} // namespace corvane::PlayerAliases
