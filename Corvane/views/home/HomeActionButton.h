#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/home/HomeAction.h"

#include <QAbstractButton>

namespace corvane {

class Theme;

// One of Home's header actions: New Spot on the accent, the others on a lifted surface that
// the page paints behind them (a shadow reaches past the button). The title sits left, the
// shortcut hint right.
class HomeActionButton final : public QAbstractButton {
    Q_OBJECT

public:
    HomeActionButton(HomeAction action, const Theme& theme, QWidget* parent = nullptr);

    HomeAction action() const { return mAction; }
    bool isPrimary() const { return mAction == HomeAction::newSpot; }
    static QString title(HomeAction action);
    // The corner radius of the button's shape at the workspace scale.
    double radius() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The design's ring around the button's shape while the keyboard brought the focus.
    void updateRing();

    HomeAction mAction;
    ControlEnvironment mEnv;
};

} // namespace corvane
