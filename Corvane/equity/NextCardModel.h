#pragma once

#include "Corvane/app/NumberFormat.h"
#include "Corvane/equity/EquityCalcInputs.h"
#include "Corvane/equity/EquityRoundResult.h"
#include "Corvane/equity/NextCardRun.h"
#include "CorvaneCore/cards/Card.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

// What the Next Card block shows: Hero's equity after each possible turn or river as a 4 x 13
// grid tinted by how far each card moves it, or a note saying why there is none, or a wait.
// Rebuilt from the live equity model on every redraw; it only walks the run's answers (at most
// 47) and the 52 cells. Tints are kinds and strengths; the views pick the colours.
namespace corvane::NextCard {

// How far a card moves Hero's equity: in the grid the strength runs from 0.12 (a tiny move) to
// 0.85 (the largest move of the grid).
struct Tint {
    enum class Kind : std::uint8_t { none, win, loss };
    Kind kind = Kind::none;
    double strength = 0;

    static Tint win(double strength) { return {Kind::win, strength}; }
    static Tint loss(double strength) { return {Kind::loss, strength}; }

    bool operator==(const Tint&) const = default;
};

struct Cell {
    struct Live {
        // Hero's equity, percent, once the card is dealt.
        double equity = 0;
        Tint tint;
        bool operator==(const Live&) const = default;
    };

    Card card;
    // None for a card that cannot come (board, exact hands, dead) or gave no usable answer.
    std::optional<Live> live;

    bool operator==(const Cell&) const = default;
};

// The worst or the best card, or its whole rank when every live card of it reads alike.
struct Extreme {
    QString word;
    std::optional<Card> card;
    std::optional<Rank> rank;
    // Empty when the grid has no live card.
    QString equity;

    bool operator==(const Extreme&) const = default;
};

struct Grid {
    Street street = Street::turn;
    std::vector<Card> board;
    QString now;
    QString subtitle;
    // Four rows, spades, hearts, diamonds, clubs; each of 13 cells, ace down to two (ranksDesc).
    std::vector<std::vector<Cell>> rows;
    QString worse;
    QString better;
    std::optional<QString> same;
    Extreme worst;
    Extreme best;
    NumberFormat::EquityMethod method = NumberFormat::EquityMethod::exact;
    double nowEquity = 0;

    bool operator==(const Grid&) const = default;

    // The grid of one run on the request it was computed for.
    static Grid make(const NextCardResult& result, const EquityCalcInputs& inputs);

    const Cell& cell(Card card) const;
};

struct Note {
    QString text;
    bool operator==(const Note&) const = default;
};

struct Waiting {
    bool operator==(const Waiting&) const = default;
};

using Body = std::variant<Grid, Note, Waiting>;

// A villain Next Card can be measured against.
struct Choice {
    int slot = 1;
    QString label;
    bool operator==(const Choice&) const = default;
};

} // namespace corvane::NextCard

namespace corvane {

struct NextCardModel {
    NextCard::Body body = NextCard::Waiting{};
    // Who plays whom; plain text, labels may hold imported player names.
    std::optional<QString> matchup;
    // Empty with fewer than two villains.
    std::vector<NextCard::Choice> villainChoices;
    // The villain seat Next Card is measured against.
    std::optional<int> villainSlot;

    bool operator==(const NextCardModel&) const = default;

    const NextCard::Grid* grid() const { return std::get_if<NextCard::Grid>(&body); }
};

} // namespace corvane

namespace corvane::NextCard {

// What the model reads of the live equity model, at drawing time.
struct LiveState {
    const std::optional<EquityCalcInputs>& inputs;
    const std::optional<EquityCalcInputs>& resultInputs;
    const std::optional<EquityRoundResult>& result;
    std::optional<int> nextCardVillain;
};

// A present villain, in seat order, as the Equity block names him.
struct Villain {
    int slot = 1;
    QString label;
};

// The matchup line of the Equity headline for a Next Card request and a villain seat.
using Matchup = std::function<std::optional<QString>(const EquityCalcInputs&, std::optional<int> villainSlot)>;

// Why the request gives no grid: the Unknown card, the street, Hero's side, a blocker.
std::optional<QString> note(const EquityCalcInputs& inputs);

// A note follows an edit at once; a grid or a note of the shown round stays until the next lands.
Body body(const std::optional<EquityCalcInputs>& inputs, const std::optional<EquityCalcInputs>& resultInputs,
          const std::optional<EquityRoundResult>& result);

NextCardModel make(const LiveState& live, std::span<const Villain> villains, const Matchup& matchup);

// The hover text of a live cell.
struct Tooltip {
    Card card;
    // "Hero 53.1%"
    QString title;
    // "+2.5 vs now · click to deal it as the turn"
    QString line;
    bool operator==(const Tooltip&) const = default;
};
std::optional<Tooltip> tooltip(const Grid& grid, Card card);

// "Worst any J 41.2%", "Best A♠ 71.0%".
QString extremeLine(const QString& leading, const Extreme& extreme);

} // namespace corvane::NextCard

namespace corvane {

// The Next Card grid laid over the Board block's card picker while the user picks the next
// board card. Default-made, it is the absent colouring: no tints.
struct BoardPickerColors {
    std::optional<NextCard::Grid> grid;
    QString matchup;

    bool operator==(const BoardPickerColors&) const = default;

    static BoardPickerColors none() { return {}; }
    bool isNone() const { return !grid; }

    // Only for the slot right after the known cards (the turn or the river) and the board the
    // grid was computed for.
    static BoardPickerColors make(const NextCardModel& model, int slot, std::span<const Card> known);

    // The grid's tint with its strength spread from 0.12...0.85 to 0.3...1.0; nothing for a
    // card without an answer.
    std::optional<NextCard::Tint> tint(Card card) const;

    struct Help {
        Card card;
        // "Hero 53.1%"
        QString title;
        // "after this turn · now 52.3%"
        QString line;
        QString matchup;
        bool operator==(const Help&) const = default;
    };
    std::optional<Help> help(Card card) const;
};

} // namespace corvane
