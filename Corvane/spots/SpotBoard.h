#pragma once

#include "CorvaneCore/cards/CardMask.h"

namespace corvane {

class UndoManager;

// What the open spot needs of its board editor: the cards on the board, and a place to link
// the spot's undo history so that board edits become steps of it.
class SpotBoard {
public:
    virtual ~SpotBoard() = default;

    // The cards in the slots; empty slots and the Unknown card are left out.
    virtual CardMask knownCards() const = 0;
    // Held weakly.
    virtual void setSessionUndoManager(UndoManager* undoManager) = 0;
};

} // namespace corvane
