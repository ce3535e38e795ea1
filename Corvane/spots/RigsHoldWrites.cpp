/*
 * Keeps one process-wide flag, off at start, for callers to consult.
 */
#include "Corvane/spots/RigsHoldWrites.h"

namespace corvane {

namespace {

bool heldWrites = false;

} // namespace

bool rigsHoldWrites()
{
    return heldWrites;
}

void setRigsHoldWrites(bool hold)
{
    heldWrites = hold;
}

} // namespace corvane
