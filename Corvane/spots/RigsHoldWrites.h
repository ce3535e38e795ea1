#pragma once

namespace corvane {

// Set by the developer rigs while they stage a demo or a measurement: no spot is written
// from then on, neither on close nor at quit. Nothing clears it. GUI thread only.
bool rigsHoldWrites();
void setRigsHoldWrites(bool hold);

} // namespace corvane
