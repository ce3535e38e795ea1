/*
 * Pure functions that turn a picker's inputs into what it shows: title, card states, caption and
 * the next slot to fill. Nothing is kept between calls but the constant street table.
 * nextOpenBoardSlot() finds a slot's street there and passes it to nextOpenSlot(), so the target
 * stays within one street.
 */
#include "Corvane/analysis/CardPickerRules.h"

#include "Corvane/app/NumberFormat.h"

#include <algorithm>

namespace corvane {

using namespace Qt::StringLiterals;

CardPickerUse::Title CardPickerUse::title() const
{
    switch (mKind) {
    case Kind::board:
        if (mNumber == 3)
            return {u"Turn"_s, std::nullopt};
        if (mNumber == 4)
            return {u"River"_s, std::nullopt};
        // Slots 0 to 2 arrive here, so slot 0 reads "card 1 of 3". The number is not
        // range-checked.
        return {u"Flop"_s, u"card %1 of 3"_s.arg(mNumber + 1)};
    case Kind::hand: return {mOwner, u"card %1 of 2"_s.arg(mNumber + 1)};
    case Kind::dead: return {u"Dead Cards"_s, NumberFormat::grouped(mNumber).toQString() + u" marked"_s};
    }
    return {};
}

namespace CardPickerRules {

Cell cell(Card card, CardMask inUse, CardMask marked, bool full)
{
    if (marked & card.mask())
        return Cell::marked;
    if (inUse & card.mask())
        return Cell::inUse;
    return full ? Cell::capped : Cell::free;
}

std::array<Cell, CARD_NB> cells(CardMask inUse, CardMask marked, bool full)
{
    std::array<Cell, CARD_NB> result{};
    for (int i = 0; i < CARD_NB; ++i)
        result[std::size_t(i)] = cell(Card::fromIndex(i), inUse, marked, full);
    return result;
}

QString caption(const std::optional<QString>& title, const std::optional<QString>& detail)
{
    QString text = title.value_or(QString());
    if (detail) {
        // Presence decides, not content: a detail without a title gets no separator, a present but
        // empty title does.
        if (title)
            text += u" · "_s;
        text += *detail;
    }
    return text;
}

const std::vector<std::vector<int>>& boardStreets()
{
    static const std::vector<std::vector<int>> streets{{0, 1, 2}, {3}, {4}};
    return streets;
}

std::optional<int> nextOpenSlot(int after, std::span<const int> order, std::span<const bool> taken)
{
    const auto at = std::find(order.begin(), order.end(), after);
    if (at == order.end())
        return std::nullopt;
    const std::size_t start = std::size_t(at - order.begin());
    for (std::size_t step = 1; step < order.size(); ++step) {
        // The modulo wraps: for order {0, 1, 2} and after 2, the steps visit 0, then 1.
        const int slot = order[(start + step) % order.size()];
        // The bounds are tested before taken is read, so an index outside it is skipped.
        if (slot != after && slot >= 0 && std::size_t(slot) < taken.size() && !taken[std::size_t(slot)])
            return slot;
    }
    return std::nullopt;
}

std::optional<int> nextOpenBoardSlot(int after, const std::array<bool, 5>& filled)
{
    // A full street ends the search: after slot 1, with 0 and 2 filled, the result is none even
    // while slot 3 is open.
    for (const std::vector<int>& street : boardStreets())
        if (std::find(street.begin(), street.end(), after) != street.end())
            return nextOpenSlot(after, street, filled);
    return std::nullopt;
}

} // namespace CardPickerRules

} // namespace corvane
