#pragma once

#include "Corvane/hands/HandEntrySetup.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QSpinBox;

namespace corvane {

class SpotSession;
class Theme;

// Stand-ins for the manual hand setup and the full-table overlay until their own views land:
// the same inputs and actions, the least content.

// The manual hand setup: the table size, then Start with the other fields at their defaults.
class HandEntrySetupSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int fewestHanded = 2;
    static constexpr int mostHanded = 9;

    HandEntrySetupSheet(int initialHanded, std::function<void(const HandEntrySetup::Setup&)> onStart,
                        QWidget* parent = nullptr);

    QSpinBox* handed() const { return mHanded; }
    QAbstractButton* startButton() const { return mStart; }

private:
    QSpinBox* mHanded = nullptr;
    QAbstractButton* mStart = nullptr;
};

// The full-table overlay of a session's played hand, with its close control.
class HandTableOverlay final : public QWidget {
    Q_OBJECT

public:
    HandTableOverlay(SpotSession& session, std::function<void()> onClose, const Theme& theme,
                     QWidget* parent = nullptr);

    SpotSession* session() const { return mSession; }
    QAbstractButton* closeButton() const { return mClose; }
    // The card in the middle that holds the table.
    QWidget* card() const { return mCard; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<SpotSession> mSession;
    const Theme& mTheme;
    QWidget* mCard = nullptr;
    QAbstractButton* mClose = nullptr;
};

} // namespace corvane
