#include "CorvanePersistence/RangeConversions.h"

#include "CorvanePersistence/ComboCoding.h"

#include <algorithm>

namespace corvane {

RangeModel::ComboWeights RangeConversions::comboWeights(const WeightedRange& range)
{
    RangeModel::ComboWeights map;
    range.forEach([&](HandCombo combo, double weight) { map.emplace(ComboCoding::string(combo), weight); });
    return map;
}

WeightedRange RangeConversions::weightedRange(const RangeModel::ComboWeights& comboWeights)
{
    // Of two keys naming the same holding, the later in key order wins.
    WeightedRange range;
    for (const auto& [key, weight] : comboWeights)
        if (const auto combo = ComboCoding::combo(key))
            range.set(*combo, weight);
    return range;
}

std::vector<CrangeCombo> RangeConversions::crangeCombos(const WeightedRange& range)
{
    std::vector<CrangeCombo> combos;
    range.forEach([&](HandCombo combo, double weight) { combos.push_back({ComboCoding::string(combo), weight}); });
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
    for (const auto& slot : slots)
        board.cards.push_back(slot ? std::optional(slot->description()) : std::nullopt);
    return board;
}

std::vector<std::optional<Card>> RangeConversions::board(const CrangeBoard& board)
{
    std::vector<std::optional<Card>> slots;
    for (const auto& text : board.cards)
        slots.push_back(text ? Card::from(*text) : std::nullopt);
    return slots;
}

RangeModel RangeConversions::rangeModel(const CrangeRange& range)
{
    return {.id = Uuid::random(),
            .name = range.name,
            .tags = range.tags,
            .comboWeights = comboWeights(weightedRange(range.combos)),
            .groupColor = range.color,
            .notes = range.notes,
            .createdAt = range.createdAt,
            .updatedAt = range.updatedAt,
            .schemaVersion = 1};
}

CrangeRange RangeConversions::crangeRange(const RangeModel& model, const BoardScenarioModel* board)
{
    CrangeRange range{.name = model.name,
                      .tags = model.tags,
                      .notes = model.notes,
                      .color = model.groupColor,
                      .createdAt = model.createdAt,
                      .updatedAt = model.updatedAt,
                      .combos = crangeCombos(weightedRange(model.comboWeights)),
                      .board = std::nullopt,
                      .deadCards = {}};
    if (board) {
        range.board = crangeBoard(*board);
        range.deadCards = board->deadCards;
    }
    return range;
}

CrangeBoard RangeConversions::crangeBoard(const BoardScenarioModel& board)
{
    CrangeBoard result;
    result.cards.assign(board.flop.begin(), board.flop.end());
    if (board.turn)
        result.cards.push_back(*board.turn);
    if (board.river)
        result.cards.push_back(*board.river);
    return result;
}

std::optional<BoardScenarioModel> RangeConversions::boardScenario(const std::optional<CrangeBoard>& board,
                                                                  const std::vector<std::string>& deadCards)
{
    if (!board && deadCards.empty())
        return std::nullopt;
    std::vector<std::string> texts;
    if (board)
        for (const auto& card : board->cards)
            if (card)
                texts.push_back(*card);
    BoardScenarioModel model{.id = Uuid::random(), .flop = {}, .turn = {}, .river = {}, .deadCards = deadCards};
    model.flop.assign(texts.begin(), texts.begin() + std::ptrdiff_t(std::min<std::size_t>(texts.size(), 3)));
    if (texts.size() > 3)
        model.turn = texts[3];
    if (texts.size() > 4)
        model.river = texts[4];
    return model;
}

} // namespace corvane
