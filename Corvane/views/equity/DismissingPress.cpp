/*
 * Passes the fact of a dismissal from popover to press to click through two one-shot flags.
 */
#include "Corvane/views/equity/DismissingPress.h"

#include <QTimer>

#include <utility>

namespace corvane {

void DismissingPress::dismissed()
{
    mJustDismissed = true;
    // The zero timer fires once control is back in the event loop, so a later, unrelated press
    // finds the flag cleared.
    QTimer::singleShot(0, this, [this] { mJustDismissed = false; });
}

void DismissingPress::pressed()
{
    mClosingClick = std::exchange(mJustDismissed, false);
}

bool DismissingPress::takeClosingClick()
{
    return std::exchange(mClosingClick, false);
}

} // namespace corvane
