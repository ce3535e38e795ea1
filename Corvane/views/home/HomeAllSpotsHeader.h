#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QLabel>
#include <QWidget>

class QHBoxLayout;

namespace corvane {

class HomeSectionLabel;
class PopUpButton;
class PushButton;
class StartPageController;

// The count chip of selection mode: "12 selected" on a surface capsule with a hairline edge.
class HomeCountChip final : public QLabel {
    Q_OBJECT

public:
    explicit HomeCountChip(const Theme& theme, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyScale();

    ControlEnvironment mEnv;
};

// The All spots title row: ALL SPOTS at the left and, at the right, Select and New Folder, or
// in selection mode the count chip, the Move to pop-up and Done.
class HomeAllSpotsHeader final : public QWidget {
    Q_OBJECT

public:
    HomeAllSpotsHeader(StartPageController& controller, const Theme& theme, QWidget* parent = nullptr);

    HomeSectionLabel* title() const { return mTitle; }
    PushButton* select() const { return mSelect; }
    PushButton* newFolder() const { return mNewFolder; }
    HomeCountChip* chip() const { return mChip; }
    PopUpButton* moveTo() const { return mMoveTo; }
    PushButton* done() const { return mDone; }
    // Shows the controls of the mode the controller is in now.
    void refresh();

private:
    void applyScale();

    StartPageController& mController;
    ControlEnvironment mEnv;
    QHBoxLayout* mLayout = nullptr;
    HomeSectionLabel* mTitle = nullptr;
    PushButton* mSelect = nullptr;
    PushButton* mNewFolder = nullptr;
    HomeCountChip* mChip = nullptr;
    PopUpButton* mMoveTo = nullptr;
    PushButton* mDone = nullptr;
};

} // namespace corvane
