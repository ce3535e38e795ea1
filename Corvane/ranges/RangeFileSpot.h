#pragma once

#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/CardMask.h"

#include <optional>
#include <string>
#include <vector>

class QObject;

namespace corvane {

class MatrixModel;
class UndoManager;

// What range-file import and export need of the open spot. The spot session provides it;
// tests use a fake.
class RangeFileSpot {
public:
    virtual ~RangeFileSpot() = default;

    // The object that lives as long as the spot (and this interface): an import whose spot is
    // gone lands nowhere, and undo steps aimed at it die with it.
    virtual QObject& lifetime() = 0;
    // True once the spot has left its tab.
    virtual bool isClosed() const = 0;
    // The selected seat: 0 Hero, 1 to 3 the villains.
    virtual int activeCast() const = 0;
    virtual MatrixModel& activeModel() = 0;
    // The board as the analyzer holds it: the slots up to the first empty one, an Unknown card
    // as an empty entry.
    virtual std::vector<std::optional<Card>> analyzerBoard() const = 0;
    // The cards a dead card may not repeat: the board's known cards (also one behind an empty
    // slot) and the cards of the Equity hands that are given exactly.
    virtual CardMask boardAndExactCards() const = 0;
    virtual std::vector<std::string> deadCards() const = 0;
    virtual void setDeadCards(std::vector<std::string> cards) = 0;
    // The spot's undo history, the one its seats' models register on; none while it has none.
    virtual UndoManager* undoManager() = 0;
    // Records the usage event of a range file applied to the spot.
    virtual void recordRangeImported() = 0;
};

} // namespace corvane
