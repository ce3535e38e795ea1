#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QWidget>

class QHBoxLayout;

namespace corvane {

class PopUpButton;
class SegmentedControl;
class StartPageController;

// The row under the All spots header: "Search in" at the left, the Sort pop-up at the right.
// The pop-up keeps its own size; the space between them gives way first.
class HomeListControls final : public QWidget {
    Q_OBJECT

public:
    HomeListControls(StartPageController& controller, const Theme& theme, QWidget* parent = nullptr);

    SegmentedControl* scopes() const { return mScopes; }
    PopUpButton* sort() const { return mSort; }
    // Shows the scopes and the order the controller holds now.
    void refresh();

private:
    void applyScale();

    ControlEnvironment mEnv;
    QHBoxLayout* mLayout = nullptr;
    SegmentedControl* mScopes = nullptr;
    PopUpButton* mSort = nullptr;
};

} // namespace corvane
