/*
 * Turns a quick-select kind into its button title, its help text and its list of grid cells. The
 * pair and broadway lists draw on the classifier's hand types, while the suited and full lists
 * follow from grid positions alone. Each list is built on the first request for its kind and then
 * handed out by reference, so callers share one vector that lasts until the program ends.
 */
#include "Corvane/ranges/QuickSelect.h"

#include "CorvaneCore/preflop/PreflopClassifier.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Cell = ClassMeta::Cell;
using HandType = PreflopClassifier::HandType;

// The cells row by row whose class (read from its first combination) has one of the types.
std::vector<Cell> cellsOfTypes(std::initializer_list<HandType> types)
{
    std::vector<Cell> list;
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col) {
            const auto classTypes =
                PreflopClassifier::types(HandCombo::fromIndex(ClassMeta::cellCombos(row, col).index[0]));
            // The first match ends the search, so a class that carries two of the wanted types is
            // still listed once.
            for (const HandType type : types)
                if (has(classTypes, type)) {
                    list.push_back({row, col});
                    break;
                }
        }
    return list;
}

std::vector<Cell> everyCell()
{
    std::vector<Cell> list;
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = 0; col < GRID_SIZE; ++col)
            list.push_back({row, col});
    return list;
}

std::vector<Cell> broadwayCells()
{
    std::vector<Cell> list = cellsOfTypes({HandType::suitedBroadway, HandType::offsuitBroadway});
    // Aces, kings, queens, jacks and tens: the first five rows of the diagonal.
    for (int rank = 0; rank < 5; ++rank)
        list.push_back({rank, rank});
    return list;
}

std::vector<Cell> suitedCells()
{
    std::vector<Cell> list;
    // Suited classes lie above the diagonal, so each row starts one column past it: row 0 begins
    // at column 1, and the last row adds nothing.
    for (int row = 0; row < GRID_SIZE; ++row)
        for (int col = row + 1; col < GRID_SIZE; ++col)
            list.push_back({row, col});
    return list;
}

} // namespace

QString title(QuickSelect kind)
{
    switch (kind) {
    case QuickSelect::all: return u"All"_s;
    case QuickSelect::pocket: return u"Pocket"_s;
    case QuickSelect::broadway: return u"Broadway"_s;
    case QuickSelect::suited: return u"Suited"_s;
    }
    // Reached only by a value outside the enumerators, which gets an empty title.
    return {};
}

const std::vector<ClassMeta::Cell>& cells(QuickSelect kind)
{
    switch (kind) {
    case QuickSelect::pocket: {
        static const std::vector<Cell> list =
            cellsOfTypes({HandType::premiumPair, HandType::middlePair, HandType::lowPair});
        return list;
    }
    case QuickSelect::broadway: {
        static const std::vector<Cell> list = broadwayCells();
        return list;
    }
    case QuickSelect::suited: {
        static const std::vector<Cell> list = suitedCells();
        return list;
    }
    // The full list sits after the switch, so a value outside the enumerators gets it too.
    case QuickSelect::all: break;
    }
    static const std::vector<Cell> list = everyCell();
    return list;
}

QString help(QuickSelect kind, bool allFull)
{
    const QString noun = title(kind).toLower();
    return allFull ? u"Click: remove "_s + noun + u" from the range"_s : u"Click: add "_s + noun + u" to the range"_s;
}

} // namespace corvane
