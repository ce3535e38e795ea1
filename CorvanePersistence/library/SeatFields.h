#pragma once

#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/library/ComboWeightMap.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The stored forms of a seat record (SpotMemberModel): its weights, its filter modes and
// which seats a spot's records make present.
namespace corvane::SeatFields {

using ComboWeights = ComboWeightMap;
using FilterModes = std::map<std::string, std::string>;

// Slot 0 the Hero, 1 to 3 the villains.
constexpr int SEAT_NB = 4;
using PresentSeats = std::array<bool, SEAT_NB>;

enum class FilterMode { keep, remove };

// The written weights: every combination above 0, under its combination string.
ComboWeights comboWeights(const WeightedRange& range);

// Keys trimmed of white space must name two different cards in either order and letter
// case; weights are limited to 0...1, and one not above 0 (or not a number) drops its key.
WeightedRange weightedRange(const ComboWeights& comboWeights);

// "keep" or "delete".
std::string_view text(FilterMode mode);

// "keep" (exactly) keeps, every other value deletes. A key ending in "ExBoard" is read
// without the suffix when foldsExBoard says the shorter key has no board-only hands.
std::map<std::string, FilterMode> filterModes(const FilterModes& stored,
                                              const std::function<bool(std::string_view)>& foldsExBoard = {});

// Villain k is present when a record has slot k; the Hero when a record has slot 0 or no
// record has a slot from 0 to 3. Other slots are ignored.
PresentSeats presentSeats(const std::vector<std::int64_t>& slots);

} // namespace corvane::SeatFields
