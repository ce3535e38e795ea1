#pragma once

#include "Corvane/components/design/ControlConventions.h"

#include <QAbstractButton>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace corvane {

class FocusRingOverlay;
class Theme;

// One seat on the setup felt: its position, "You" under Hero's, and the seat's stack field.
// A click anywhere but in the field sits Hero there; the chip reads as a push button named by
// its position.
class HandSetupSeatChip final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr double chipWidth = 88;
    static constexpr double fieldWidth = 46;

    HandSetupSeatChip(const Theme& theme, double ws, QWidget* parent = nullptr);

    const std::string& position() const { return mPosition; }
    bool isHero() const { return mHero; }
    // Whether the field is boxed in the accent colour: the seat's stack is an exception.
    bool hasException() const { return mException; }
    QLineEdit* field() const { return mField; }
    // The 1-pixel box around the field.
    QRectF fieldBox() const;

    // exception: the seat's stack differs from the stack for everyone (an accent box).
    void setSeat(const std::string& position, bool hero, bool exception, const QString& text);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double nameHeight() const;
    void placeField();

    const Theme& mTheme;
    double mWs;
    ControlEnvironment mEnv;
    std::string mPosition;
    bool mHero = false;
    bool mException = false;
    QLineEdit* mField = nullptr;
    FocusRingOverlay* mFieldRing = nullptr;
};

// The green table of the setup sheet with one chip per seat: Hero at the bottom centre, the
// next seats in seat order clockwise up the left, across the top and down the right.
class HandSetupFelt final : public QWidget {
    Q_OBJECT

public:
    static constexpr double feltHeight = 232;
    static constexpr int mostSeats = 9;

    HandSetupFelt(const Theme& theme, double ws, QWidget* parent = nullptr);

    // The chip's centre as fractions of the felt's width and height, for the seat slot
    // places after Hero's (slot 0) at a table of count seats.
    static QPointF slotCentre(int slot, int count);

    // The chips in seat order, children of the felt's parent; the rest of the nine stay hidden.
    const std::vector<HandSetupSeatChip*>& chips() const { return mChips; }
    // "click a seat to sit there" and "— that's you —".
    const std::vector<QLabel*>& caption() const { return mCaption; }
    // Places the first count chips: the seat at index i goes to slot (i - hero + count) mod count.
    void place(int count, int hero);

    QSize sizeHint() const override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layChips();

    const Theme& mTheme;
    double mWs;
    std::vector<HandSetupSeatChip*> mChips;
    std::vector<QLabel*> mCaption;
    int mCount = 0;
    int mHero = 0;
};

} // namespace corvane
