#pragma once

#include "Corvane/components/design/ControlConventions.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/components/design/WorkspaceText.h"

#include <QAbstractButton>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QFontMetricsF;
class QHBoxLayout;

namespace corvane {

// The plain pieces a spot page shows until its cast row, range column and block contents are
// built: seat chips and the range column's lines. All of them follow the workspace
// scale of the page and repaint when the appearance changes.

// A seat on the Hand header: its colour dot and name on a chip; the selected seat's chip is
// lifted onto the surface and outlined in the seat's colour. A click asks to select the seat.
class WorkspaceSeatChip final : public QAbstractButton {
    Q_OBJECT

public:
    WorkspaceSeatChip(int seat, const Theme& theme, QWidget* parent = nullptr);

    int seat() const { return mSeat; }
    // The name on the chip, also its accessible name.
    void setLabel(const QString& label);
    const NamedColor& seatColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mSeat;
    ControlEnvironment mEnv;
};

// The Hand header's row: one chip per present seat, on the window background.
class WorkspaceCastRow final : public QWidget {
    Q_OBJECT

public:
    struct Seat {
        int seat = 0;
        QString label;
    };

    explicit WorkspaceCastRow(const Theme& theme, QWidget* parent = nullptr);

    // Rebuilds the chips only when the seats differ.
    void setSeats(const std::vector<Seat>& seats, int selected);
    std::vector<WorkspaceSeatChip*> chips() const;

signals:
    void seatClicked(int seat);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeRow();

    const Theme& mTheme;
    ControlEnvironment mEnv;
    QHBoxLayout* mRow = nullptr;
    std::vector<WorkspaceSeatChip*> mChips;
};

} // namespace corvane
