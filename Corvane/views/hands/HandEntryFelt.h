#pragma once

// Qt first: moc cannot read <concepts>, which the engine's headers bring in, unless a Qt header
// has been read before it.
#include <QWidget>

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/hands/HandBlockDisplay.h"

namespace corvane {

// The felt of the hand-entry form: the table as the hand stands, laid out by the felt layout,
// each seat's plate with its name and stack, the player to act outlined in the accent colour,
// the board and the pot in the middle. The form hands it a whole felt state and reads nothing
// else of it.
class HandEntryFelt final : public QWidget {
    Q_OBJECT

public:
    explicit HandEntryFelt(const Theme& theme, QWidget* parent = nullptr);

    void setState(HandBlockDisplay::FeltState state);
    const HandBlockDisplay::FeltState& state() const { return mState; }

    // The plate of each seat of the state, in its order, in this widget.
    std::vector<QRectF> seatRects() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The felt's slot of each seat: the Hero at the bottom centre, the others clockwise.
    std::vector<int> slotIndexes() const;

    HandBlockDisplay::FeltState mState;
    ControlEnvironment mEnv;
};

} // namespace corvane
