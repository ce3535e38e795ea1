#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace corvane {

class MacTextField;
class StartPageController;

// The top of Home's main column: the magnifying glass, the search field and the open
// command's shortcut text. The field writes the query at every edit and follows the
// controller's focus flag; Return opens the first hit, Esc goes on to the page.
class HomeSearchRow final : public QWidget {
    Q_OBJECT

public:
    HomeSearchRow(StartPageController& controller, const Theme& theme, QWidget* parent = nullptr);

    MacTextField* field() const { return mField; }
    QWidget* glass() const { return mGlass; }
    QLabel* shortcut() const { return mShortcut; }
    // Shows the query the controller holds now.
    void refresh();

    // "Ctrl+O": the key that puts the cursor here while Home is in front.
    static QString shortcutText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyScale();
    void applyAppearance();

    StartPageController& mController;
    ControlEnvironment mEnv;
    QHBoxLayout* mLayout = nullptr;
    QWidget* mGlass = nullptr;
    MacTextField* mField = nullptr;
    QLabel* mShortcut = nullptr;
};

} // namespace corvane
