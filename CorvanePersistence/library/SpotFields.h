#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvanePersistence/handhistory/HHEnums.h"
#include "CorvanePersistence/library/SeatFields.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stored text forms of a spot record (SpotModel) and the values its writers derive.
namespace corvane::SpotFields {

constexpr int BOARD_SLOT_NB = 5;
constexpr std::size_t maxDeadCards = 8;
constexpr std::size_t maxTagLength = 40;

// One board slot: empty, the unknown card ("?"), or a card.
struct BoardSlot {
    bool isUnknown = false;
    std::optional<Card> card;

    bool operator==(const BoardSlot&) const = default;
};
using BoardSlots = std::array<BoardSlot, BOARD_SLOT_NB>;

// The first five texts: "?" is the unknown card, a card text its card, anything else
// (and a missing text) an empty slot.
BoardSlots boardSlots(const std::vector<std::string>& texts);

// Five texts: "" for an empty slot, "?" for the unknown card, else the card text.
std::vector<std::string> boardSlotTexts(const BoardSlots& slots);

// The street Home names from the leading card texts: three flop, four turn, five river,
// fewer preflop.
HHStreet boardStreet(const std::vector<std::string>& texts);

// The texts that read as cards, each card once, at most eight.
std::vector<Card> deadCards(const std::vector<std::string>& texts);

// Each tag trimmed, cut to 40 user-perceived characters (grapheme clusters) and trimmed
// again; empty tags and tags equal to an earlier one under Unicode case folding are left out.
std::vector<std::string> tags(const std::vector<std::string>& tags);

// The ten preference keys a spot may override; no other key is ever read.
constexpr std::array<std::string_view, 10> overrideKeys{
    "analysisPercentageBars",  "analysisHighCardRows", "analysisHighCardsPlacement", "analysisBackdoorPlacement",
    "analysisBackdoorOnlyRow", "analysisBoardPlays",   "analysisPairedBreakdown",    "analysisDrawHistory",
    "preflopStrengthPreset",   "analysisPocketPairRow"};

// The spot's value of an honoured key; nothing when absent or not one of the ten.
std::optional<std::string> overrideValue(const std::map<std::string, std::string>& overrides, std::string_view key);

// An on/off override: "true" or "false"; any other value counts as absent.
std::optional<bool> overrideFlag(const std::map<std::string, std::string>& overrides, std::string_view key);

// The seat shown as selected: the stored one when present, else the Hero, else the first
// present villain, else 0.
int selectedSeat(std::int64_t activeSlot, const SeatFields::PresentSeats& present);

// The name a write stores: "Untitled" for an empty one.
std::string writtenName(std::string_view name);

// A duplicate's name: the source's (or "Untitled") followed by " copy".
std::string duplicateName(std::string_view name);

// The version a write stores: at least 2.
std::int64_t writtenSchemaVersion(std::int64_t stored);

// Whether the draft migration makes a spot of this name a draft: "", "Untitled", or
// "Untitled" followed by a space and digits.
bool isUntitledName(std::string_view name);

} // namespace corvane::SpotFields
