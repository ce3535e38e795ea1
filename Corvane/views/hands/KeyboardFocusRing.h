#pragma once

class QWidget;

namespace corvane {

class ControlEnvironment;

// Shows the focus ring round a painted control while it holds focus from the keyboard, and
// none otherwise: inside its edge (for a row or a part of a framed row, whose neighbours stand
// close) or outside it. radius is the control's own corner radius.
void showKeyboardFocusRing(ControlEnvironment& env, const QWidget& control, double radius, bool inside);

} // namespace corvane
