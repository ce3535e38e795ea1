/*
 * Builds what the Next Card block shows: a grid of Hero's equity after each possible turn or river
 * card, a note on why there is none, or a waiting state. make settles the villain choice and calls
 * body, which checks the live request first and then builds the grid from the request the result
 * was computed for. Grid::make fills and tints the cells, and tooltip and BoardPickerColors later
 * read them by card. BoardPickerColors reuses the grid for the board picker only while the
 * picker's known cards match the grid's board.
 */
#include "Corvane/equity/NextCardModel.h"

#include "Corvane/equity/EquityHeadline.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane::NextCard {

namespace {

// Tint strength runs from just above 0.12 for a tiny move up to 0.12 + 0.73 = 0.85 for the largest
// one.
constexpr double weakestTint = 0.12;
constexpr double tintSpan = 0.73;

QString streetWord(Street street)
{
    return street == Street::turn ? u"turn"_s : u"river"_s;
}

QString percentText(double value, NumberFormat::EquityMethod method)
{
    return NumberFormat::percent(value, method).toQString();
}

// The Unknown card sits in the flop: one of the first three board positions holds no card.
bool blankInFlop(const std::vector<std::optional<Card>>& board)
{
    // Capped at the board's size, so an empty or short board is not read past its end and an empty
    // one counts as having no Unknown card.
    const auto flop = std::min<std::size_t>(board.size(), 3);
    return std::any_of(board.begin(), board.begin() + std::ptrdiff_t(flop),
                       [](const std::optional<Card>& slot) { return !slot; });
}

// Expects inputs that already went through nextCardInputs. The conditions mirror those under which
// note stays silent, so a change to one belongs in the other too.
bool gridReady(const EquityCalcInputs& nc)
{
    const auto* hero = nc.heroHand();
    return hero && hero->hasBothCards() && nc.blanks.empty() && (nc.board.size() == 3 || nc.board.size() == 4) &&
           !nc.blocker();
}

// Names a whole rank instead of one card when at least two live cards of that rank show the same
// text. The comparison is on the formatted percent, so values that differ only beyond the shown
// digits still count as alike. Without a cell, only the word is filled in.
Extreme extremeOf(const QString& word, const Cell* cell, const Grid& grid)
{
    Extreme extreme{word, std::nullopt, std::nullopt, QString()};
    if (!cell)
        return extreme;
    extreme.equity = percentText(cell->live->equity, grid.method);
    int sameRank = 0;
    bool allAlike = true;
    for (const auto& row : grid.rows) {
        for (const Cell& other : row) {
            if (!other.live || other.card.rank() != cell->card.rank())
                continue;
            ++sameRank;
            allAlike = allAlike && percentText(other.live->equity, grid.method) == extreme.equity;
        }
    }
    if (sameRank >= 2 && allAlike)
        extreme.rank = cell->card.rank();
    else
        extreme.card = cell->card;
    return extreme;
}

} // namespace

// Relies on the layout from Grid::make: one row per suit in allSuits order, one column per rank in
// ranksDesc order, with a cell even for cards that have no result.
const Cell& Grid::cell(Card card) const
{
    return rows[std::size_t(rawValue(card.suit()))][std::size_t(gridPosition(card.rank()))];
}

Grid Grid::make(const NextCardResult& result, const EquityCalcInputs& inputs)
{
    Grid grid;
    const double now = result.now.equity;
    grid.method = result.now.isMonteCarlo ? NumberFormat::EquityMethod::estimate : NumberFormat::EquityMethod::exact;
    grid.now = percentText(now, grid.method);
    grid.nowEquity = now;
    grid.street = inputs.board.size() == 3 ? Street::turn : Street::river;
    grid.board = inputs.board;

    // The largest move has to be known before any cell is tinted, since every strength is measured
    // against it. Values that are not finite are left out so that they cannot distort the scale.
    std::optional<double> largestMove;
    for (const auto& [card, value] : result.after) {
        const double move = std::abs(value - now);
        if (std::isfinite(value) && (!largestMove || move > *largestMove))
            largestMove = move;
    }

    int worse = 0;
    int better = 0;
    int same = 0;
    const Cell* lowest = nullptr;
    const Cell* highest = nullptr;
    grid.rows.reserve(SUIT_NB);
    for (const Suit suit : allSuits) {
        auto& row = grid.rows.emplace_back();
        row.reserve(RANK_NB);
        for (const Rank rank : ranksDesc) {
            const Card card(rank, suit);
            Cell& cell = row.emplace_back(Cell{card, std::nullopt});
            // A card without a result keeps its cell, with live empty, so later ranks stay in
            // their columns.
            const auto found = result.after.find(card);
            if (found == result.after.end())
                continue;
            const double value = found->second;
            // tenthsDifference is 0 when either value cannot be read, which counts and tints as "same".
            const std::int64_t tenths = NumberFormat::tenthsDifference(value, now);
            Tint tint;
            // A change too small to show in tenths gets no tint, and the last test avoids dividing
            // by zero. With 50 now and a largest move of 10, a card at 45 gets 5 * 0.73 / 10 +
            // 0.12 = 0.485 as a loss.
            if (tenths != 0 && std::isfinite(value) && largestMove && *largestMove > 0) {
                const double strength = std::abs(value - now) * tintSpan / *largestMove + weakestTint;
                tint = tenths > 0 ? Tint::win(strength) : Tint::loss(strength);
            }
            cell.live = Cell::Live{value, tint};
            if (tenths < 0)
                ++worse;
            else if (tenths > 0)
                ++better;
            else
                ++same;
        }
    }
    // Pointers into the rows once they no longer move; the first of equal values wins, and a value
    // that is not a number is never an extreme while a real one exists.
    for (const auto& row : grid.rows) {
        for (const Cell& cell : row) {
            if (!cell.live)
                continue;
            const double value = cell.live->equity;
            // Every ordering test against NaN is false, so without the middle clause a NaN met
            // first would be held to the end.
            const auto beats = [&](const Cell* held, auto before) {
                return !held || (std::isnan(held->live->equity) && !std::isnan(value)) ||
                       before(value, held->live->equity);
            };
            if (beats(lowest, std::less<>()))
                lowest = &cell;
            if (beats(highest, std::greater<>()))
                highest = &cell;
        }
    }

    grid.worse = NumberFormat::grouped(worse).toQString() + u" worse"_s;
    grid.better = NumberFormat::grouped(better).toQString() + u" better"_s;
    if (same > 0)
        grid.same = NumberFormat::grouped(same).toQString() + u" same"_s;
    grid.worst = extremeOf(u"Worst"_s, lowest, grid);
    grid.best = extremeOf(u"Best"_s, highest, grid);
    grid.subtitle = u"Hero’s equity after each "_s + streetWord(grid.street) + u", against "_s + grid.now + u" now"_s;
    return grid;
}

// The order of the checks decides which text wins when several apply. Nothing means that the grid
// can be shown for these inputs.
std::optional<QString> note(const EquityCalcInputs& inputs)
{
    const EquityCalcInputs nc = nextCardInputs(inputs);
    if (blankInFlop(nc.boardWithBlanks()))
        return u"Deal a flop to see what each turn does to Hero’s equity."_s;
    // An Unknown flop card was answered above, so this one speaks for the turn or the river.
    if (!nc.blanks.empty())
        return u"Next Card needs every board card known."_s;
    if (nc.board.size() >= 5)
        return u"No cards to come. Next Card shows on the flop and the turn."_s;
    if (nc.board.size() < 3)
        return u"Deal a flop to see what each turn does to Hero’s equity."_s;
    const auto* hero = nc.heroHand();
    if (!hero || !hero->hasBothCards())
        return u"Next Card follows Hero’s hand. Pick his two cards in Equity to see it."_s;
    if (nc.blocker())
        return u"Next Card shows when Equity has a number for Hero’s hand."_s;
    return std::nullopt;
}

// The live request's note comes first, so the text follows an edit at once even while an older
// result is still held. The grid uses resultInputs instead, which keeps the numbers with the board
// they were computed for.
Body body(const std::optional<EquityCalcInputs>& inputs, const std::optional<EquityCalcInputs>& resultInputs,
          const std::optional<EquityRoundResult>& result)
{
    if (!inputs)
        return Waiting{};
    if (auto text = note(*inputs))
        return Note{std::move(*text)};
    if (!resultInputs)
        return Waiting{};
    const EquityCalcInputs nc = nextCardInputs(*resultInputs);
    if (result && result->nextCard && gridReady(nc))
        return Grid::make(*result->nextCard, nc);
    if (auto text = note(*resultInputs))
        return Note{std::move(*text)};
    return Waiting{};
}

NextCardModel make(const LiveState& live, std::span<const Villain> villains, const Matchup& matchup)
{
    NextCardModel model;
    // A single villain leaves nothing to choose, so the choices stay empty then.
    if (villains.size() >= 2)
        for (const Villain& villain : villains)
            model.villainChoices.push_back(Choice{villain.slot, villain.label});
    if (!villains.empty()) {
        // A chosen seat that is no longer among the villains falls back to the first one listed.
        const bool chosenPresent = live.nextCardVillain && std::ranges::any_of(villains, [&](const Villain& villain) {
                                       return villain.slot == *live.nextCardVillain;
                                   });
        model.villainSlot = chosenPresent ? *live.nextCardVillain : villains.front().slot;
    }
    model.body = body(live.inputs, live.resultInputs, live.result);
    if (live.resultInputs && matchup)
        model.matchup = matchup(nextCardInputs(*live.resultInputs), model.villainSlot);
    return model;
}

// The change comes from the same tenthsDifference call that picks the tint in Grid::make, so the
// sign and the colour agree. The plus is added here for gains only; a card without a result has no
// tooltip.
std::optional<Tooltip> tooltip(const Grid& grid, Card card)
{
    const Cell& cell = grid.cell(card);
    if (!cell.live)
        return std::nullopt;
    const std::int64_t change = NumberFormat::tenthsDifference(cell.live->equity, grid.nowEquity);
    QString line = change > 0 ? u"+"_s : QString();
    line += NumberFormat::scaled(change, 1, false, false).toQString();
    line += u" vs now · click to deal it as the "_s + streetWord(grid.street);
    return Tooltip{card, u"Hero "_s + percentText(cell.live->equity, grid.method), line};
}

// With "Worst" leading and a king as the rank, the line starts "Worst any K"; otherwise the single
// card is named, and the equity follows.
QString extremeLine(const QString& leading, const Extreme& extreme)
{
    QString line = leading;
    if (extreme.rank)
        line += u" any "_s + QChar::fromLatin1(letter(*extreme.rank));
    else if (extreme.card)
        line += u' ' + equityCardText(*extreme.card);
    return line + u' ' + extreme.equity;
}

} // namespace corvane::NextCard

namespace corvane {

// slot is a board index from 0: 3 is the turn and needs three known cards, 4 is the river and
// needs four. They must equal the grid's board in the same order, or the colours would belong to
// another board.
BoardPickerColors BoardPickerColors::make(const NextCardModel& model, int slot, std::span<const Card> known)
{
    const NextCard::Grid* grid = model.grid();
    if (!grid || !model.matchup || (slot != 3 && slot != 4) || known.size() != std::size_t(slot) ||
        !std::ranges::equal(grid->board, known))
        return none();
    return BoardPickerColors{*grid, *model.matchup};
}

std::optional<NextCard::Tint> BoardPickerColors::tint(Card card) const
{
    if (!grid)
        return std::nullopt;
    const auto& live = grid->cell(card).live;
    if (!live)
        return std::nullopt;
    NextCard::Tint tint = live->tint;
    // Stretches the grid's 0.12 to 0.85 onto 0.3 to 1.0 for the picker, so 0.485 becomes 0.65. The
    // 0.12 and 0.73 repeat weakestTint and tintSpan and must change along with them.
    if (tint.kind != NextCard::Tint::Kind::none)
        tint.strength = (tint.strength - 0.12) * 0.7 / 0.73 + 0.3;
    return tint;
}

// Gives nothing under the same conditions as tint, so a card without a tint entry has no help
// either.
std::optional<BoardPickerColors::Help> BoardPickerColors::help(Card card) const
{
    if (!grid)
        return std::nullopt;
    const auto& live = grid->cell(card).live;
    if (!live)
        return std::nullopt;
    return Help{card, u"Hero "_s + NextCard::percentText(live->equity, grid->method),
                u"after this "_s + NextCard::streetWord(grid->street) + u" · now "_s + grid->now, matchup};
}

} // namespace corvane
