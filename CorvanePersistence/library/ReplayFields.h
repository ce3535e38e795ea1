#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/library/ReplayVerb.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class PlayerAlias;

} // namespace corvane

// The raw fields of a hand replay and its players, streets and actions: how readers take
// them, and the values the writers derive.
namespace corvane::ReplayFields {

// Exactly "bigBlind" is the big-blind format; every other text is per player.
HHAnteFormat anteFormat(std::string_view raw);
// Exactly "cents" is cents; every other text is chips.
HHMoneyUnit moneyUnit(std::string_view raw);
// One of the four street names; every other text is no cursor street.
std::optional<HHStreet> cursorStreet(std::string_view raw);
// A position of 0 or more; a negative one is no action.
std::optional<std::int64_t> cursorAction(std::int64_t stored);
// A verb text that is no verb reads as fold.
ReplayVerb verb(std::string_view raw);

// The written cursor pair.
std::string cursorStreetText(std::optional<HHStreet> street);
std::int64_t cursorActionValue(std::optional<std::int64_t> action);

// The final pot in big blinds, when both are above 0.
std::optional<double> potInBigBlinds(std::int64_t finalPotChips, std::int64_t bigBlindChips);

// The cursor for a street, given the number of actions of each street in street order:
// the last action up to the end of that street, or -1 when there is none.
std::int64_t cursorActionAtEnd(std::span<const std::int64_t> actionCounts, std::size_t street);
// The street whose actions hold a position; nothing for a negative position or one past
// the last action.
std::optional<std::size_t> streetOfAction(std::span<const std::int64_t> actionCounts, std::int64_t position);

// The position labels of the players on seats (any order), with the button on buttonSeat:
// "" for everyone with fewer than 2 or more than 9 players or no player on the button.
std::vector<std::string> positions(std::span<const std::int64_t> seats, std::optional<std::int64_t> buttonSeat);

// The first two different cards among the texts that read as cards.
std::vector<Card> seatCards(const std::vector<std::string>& texts);

// The key under which a hand's player labels and summary are found: the tournament number,
// else the import's source file name, else "".
std::string sourceKey(std::string_view tournamentNumber, const std::optional<std::string>& sourceFileName);

// A hand entered by hand keeps amounts in chips of 100 to the big blind: a set-up stack
// in big blinds times 100, rounded, at least 1; an ante likewise, at least 0.
std::int64_t manualStackChips(double bigBlinds);
std::int64_t manualAnteChips(double bigBlinds);

// The labels of a source's players, by player identifier, from the first record of each;
// none for an empty source key.
std::map<std::string, std::string> playerLabels(const std::vector<std::shared_ptr<PlayerAlias>>& aliases,
                                                std::string_view sourceKey);

// Home's automatic tags of a spot with provenance: "imported", then "cash" or "tournament"
// for those kinds.
std::vector<std::string> automaticTags(std::string_view gameKind);

} // namespace corvane::ReplayFields
