/*
 * Converts ranges and boards among the engine's WeightedRange, the Crange structures of the range
 * file and the store records. WeightedRange is the middle step: rangeModel turns file entries into
 * one and then into stored weights, and crangeRange goes the opposite way. One file range can
 * become two separate records, the range from rangeModel and its board from boardScenario, so a
 * caller who wants both calls both. The functions share no state.
 */
#include "CorvanePersistence/library/RangeConversions.h"

#include "CorvanePersistence/rangefiles/ComboCoding.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <algorithm>

namespace corvane {

RangeModel::ComboWeights RangeConversions::comboWeights(const WeightedRange& range)
{
    return RangeModel::ComboWeights(range);
}

WeightedRange RangeConversions::weightedRange(const RangeModel::ComboWeights& comboWeights)
{
    return comboWeights.weightedRange();
}

std::vector<CrangeCombo> RangeConversions::crangeCombos(const WeightedRange& range)
{
    std::vector<CrangeCombo> combos;
    range.forEach([&](HandCombo combo, double weight) { combos.push_back({ComboCoding::string(combo), weight}); });
    // Sorting by the text makes the list independent of the order in which forEach visits the
    // holdings.
    std::ranges::sort(combos, {}, &CrangeCombo::combo);
    return combos;
}

WeightedRange RangeConversions::weightedRange(const std::vector<CrangeCombo>& combos)
{
    WeightedRange range;
    for (const auto& entry : combos)
        if (const auto combo = ComboCoding::combo(entry.combo))
            range.set(*combo, entry.weight);
    return range;
}

CrangeBoard RangeConversions::crangeBoard(std::span<const std::optional<Card>> slots)
{
    CrangeBoard board;
    // An empty slot still takes its place in the list: a card, an empty slot and a card give three
    // entries with null in the middle.
    for (const auto& slot : slots)
        board.cards.push_back(slot ? std::optional(slot->description()) : std::nullopt);
    return board;
}

std::vector<std::optional<Card>> RangeConversions::board(const CrangeBoard& board)
{
    std::vector<std::optional<Card>> slots;
    // A text that does not read fills an empty slot instead of being dropped, so later cards keep
    // their positions.
    for (const auto& text : board.cards)
        slots.push_back(text ? Card::from(*text) : std::nullopt);
    return slots;
}

std::shared_ptr<RangeModel> RangeConversions::rangeModel(const CrangeRange& range)
{
    // The entries pass through a WeightedRange before they are stored, which drops unreadable ones
    // and merges repeated holdings.
    return std::make_shared<RangeModel>(Uuid::random(), range.name, range.tags,
                                        comboWeights(weightedRange(range.combos)), range.color, range.notes,
                                        storeDate(range.createdAt), storeDate(range.updatedAt), 1);
}

CrangeRange RangeConversions::crangeRange(const RangeModel& model, const BoardScenarioModel* board)
{
    CrangeRange range{.name = model.name(),
                      .tags = model.tags(),
                      .notes = model.notes(),
                      .color = model.groupColor(),
                      .createdAt = timePoint(model.createdAt()),
                      .updatedAt = timePoint(model.updatedAt()),
                      .combos = crangeCombos(weightedRange(model.comboWeights())),
                      .board = std::nullopt,
                      .deadCards = {}};
    // Without a board model, the empty board and dead cards set above stay as they are.
    if (board) {
        range.board = crangeBoard(*board);
        range.deadCards = board->deadCards();
    }
    return range;
}

CrangeBoard RangeConversions::crangeBoard(const BoardScenarioModel& board)
{
    CrangeBoard result;
    result.cards.assign(board.flop().begin(), board.flop().end());
    if (board.turn())
        result.cards.push_back(*board.turn());
    if (board.river())
        result.cards.push_back(*board.river());
    return result;
}

std::shared_ptr<BoardScenarioModel> RangeConversions::boardScenario(const std::optional<CrangeBoard>& board,
                                                                    const std::vector<std::string>& deadCards)
{
    // Only a missing board with no dead cards gives null; a board that is present but holds no
    // cards still makes a record, with an empty flop.
    if (!board && deadCards.empty())
        return nullptr;
    std::vector<std::string> texts;
    if (board)
        for (const auto& card : board->cards)
            if (card)
                texts.push_back(*card);
    // Nulls are already gone, so cards are counted by what is left: a card, null and three more
    // cards give a flop of three and a turn. The minimum keeps the iterator inside a list shorter
    // than three.
    const auto flopEnd = texts.begin() + std::ptrdiff_t(std::min<std::size_t>(texts.size(), 3));
    return std::make_shared<BoardScenarioModel>(Uuid::random(), std::vector<std::string>(texts.begin(), flopEnd),
                                                texts.size() > 3 ? std::optional(texts[3]) : std::nullopt,
                                                texts.size() > 4 ? std::optional(texts[4]) : std::nullopt, deadCards);
}

} // namespace corvane
