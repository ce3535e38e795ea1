#pragma once

#include <QObject>

namespace corvane {

// Tells a click that closed its own popover from one that should open it. A press outside an
// open popover dismisses it before the pressed widget sees the press, so without this a click on
// the widget that opened the popover would close it and open it again at once.
class DismissingPress final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The popover was dismissed; a press delivered in the same turn of the event loop caused it.
    void dismissed();
    // A press reached the widget: remembers whether that press closed the popover.
    void pressed();
    // At the click: true, once, when its press closed the popover.
    bool takeClosingClick();

private:
    bool mJustDismissed = false;
    bool mClosingClick = false;
};

} // namespace corvane
