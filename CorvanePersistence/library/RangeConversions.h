#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/library/BoardScenarioModel.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/rangefiles/CrangeBoard.h"
#include "CorvanePersistence/rangefiles/CrangeCombo.h"
#include "CorvanePersistence/rangefiles/CrangeRange.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Moves a range between the engine, the range file and the library store. Nothing fails:
// combination strings and card texts that do not read are skipped or become empty slots.
namespace corvane::RangeConversions {

// Every holding with a weight, under its combination string, the weight unchanged.
RangeModel::ComboWeights comboWeights(const WeightedRange& range);

// Reads each key as a combination string, skipping those that do not read; weights are
// clamped into 0...1 and a weight not above 0 leaves the holding out.
WeightedRange weightedRange(const RangeModel::ComboWeights& comboWeights);

// Every holding with a weight, sorted by the byte order of its combination string.
std::vector<CrangeCombo> crangeCombos(const WeightedRange& range);

// Applies the entries in order, skipping those that do not read: a later entry for the same
// holding replaces an earlier one, and one not above 0 removes it.
WeightedRange weightedRange(const std::vector<CrangeCombo>& combos);

// One card text, or null for an empty slot, per slot.
CrangeBoard crangeBoard(std::span<const std::optional<Card>> slots);

// One slot per entry; null and texts that do not read as a card become empty slots.
std::vector<std::optional<Card>> board(const CrangeBoard& board);

// A new saved range record with a new random id, the range's readable weights and
// version 1, not yet in a store. The range's board and dead cards are left to boardScenario.
std::shared_ptr<RangeModel> rangeModel(const CrangeRange& range);

// The range-file form of a saved range, with the board model's cards and dead cards when
// there is one (otherwise no board and no dead cards).
CrangeRange crangeRange(const RangeModel& model, const BoardScenarioModel* board);

// The flop, turn and river texts as stored, without null entries.
CrangeBoard crangeBoard(const BoardScenarioModel& board);

// A new board record from the board's non-null texts (three for the flop, then turn and
// river, the rest dropped) and the dead cards; none when both are missing or empty.
std::shared_ptr<BoardScenarioModel> boardScenario(const std::optional<CrangeBoard>& board,
                                                  const std::vector<std::string>& deadCards);

} // namespace corvane::RangeConversions
