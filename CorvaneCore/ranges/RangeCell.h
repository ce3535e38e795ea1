#pragma once

#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/cards/Rank.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace corvane {

constexpr int GRID_SIZE = 13;
constexpr int CLASS_NB = GRID_SIZE * GRID_SIZE;

// The grid's rank order: ace at position 0 down to two at position 12.
constexpr std::array<Rank, GRID_SIZE> ranksDesc{Rank::ace,  Rank::king,  Rank::queen, Rank::jack, Rank::ten,
                                                Rank::nine, Rank::eight, Rank::seven, Rank::six,  Rank::five,
                                                Rank::four, Rank::three, Rank::two};

// The grid position 0...12 of a rank (ace 0, two 12).
constexpr int gridPosition(Rank r)
{
    return 14 - rawValue(r);
}

// One hand class of the 13x13 grid: a pair on the diagonal, suited above, offsuit below.
struct RangeCell {
    int row = 0;
    int col = 0;
    double weight = 0.0;

    std::string id() const { return std::to_string(row) + "_" + std::to_string(col); }
    Rank rowRank() const { return ranksDesc[row]; }
    Rank colRank() const { return ranksDesc[col]; }
    bool isPair() const { return row == col; }
    bool isSuited() const { return row < col; }
    bool isOffsuit() const { return row > col; }
    bool isSelected() const { return weight > 0; }
    Rank highRank() const { return ranksDesc[std::min(row, col)]; }
    Rank lowRank() const { return ranksDesc[std::max(row, col)]; }
    int classIndex() const { return row * GRID_SIZE + col; }

    std::string label() const
    {
        std::string text{letter(highRank()), letter(lowRank())};
        if (isSuited())
            text += 's';
        else if (isOffsuit())
            text += 'o';
        return text;
    }

    int totalCombos() const { return isPair() ? 6 : (isSuited() ? 4 : 12); }

    // weight * totalCombos rounded to the nearest integer, halves away from zero.
    int selectedCombos() const { return static_cast<int>(std::lround(weight * totalCombos())); }

    std::vector<HandCombo> allCombos() const { return HandCombo::all(highRank(), lowRank(), isSuited()); }

    bool operator==(const RangeCell&) const = default;
};

// Clamps a weight into 0...1; NaN reads as 0.
constexpr double clampWeight(double w)
{
    if (!(w > 0))
        return 0.0;
    return w > 1 ? 1.0 : w;
}

// The grid cell (row, col) of the class a combination belongs to.
constexpr int classIndexOf(const HandCombo& combo)
{
    const int hi = gridPosition(combo.card1().rank());
    const int lo = gridPosition(combo.card2().rank());
    if (hi == lo)
        return hi * GRID_SIZE + hi;
    return combo.isSuited() ? hi * GRID_SIZE + lo : lo * GRID_SIZE + hi;
}

} // namespace corvane
