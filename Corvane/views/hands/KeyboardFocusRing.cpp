/*
 * Sets or clears a control's focus ring from its state at the moment of the call, so it has to run
 * again when focus changes.
 */
#include "Corvane/views/hands/KeyboardFocusRing.h"

#include "Corvane/components/design/ControlConventions.h"

#include <QWidget>

#include <algorithm>

namespace corvane {

void showKeyboardFocusRing(ControlEnvironment& env, const QWidget& control, double radius, bool inside)
{
    if (!env.hasKeyboardFocus() || !control.isEnabled()) {
        env.setRing(std::nullopt);
        return;
    }
    const double width = FocusRing::standard().width;
    // The radius shrinks with the inset, down to 0: width 2 would turn 10 into 8.
    if (inside)
        env.setRing(FocusRing{Palette::accent, width, std::max(0.0, radius - width)},
                    QMarginsF(width, width, width, width));
    else
        env.setRing(FocusRing{Palette::accent, width, radius});
}

} // namespace corvane
