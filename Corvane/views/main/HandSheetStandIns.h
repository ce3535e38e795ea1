#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace corvane {

class SpotSession;
class Theme;

// A stand-in for the full-table overlay until its own view lands: the same inputs and actions,
// the least content.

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
