/*
 * Draws the row of seat chips and reports the seat number of a clicked one. setSeats() is the way
 * in: it makes or keeps the chips, then sets each label and check mark from the caller's data. A
 * click marks its chip at once and leaves through seatClicked(), and the next setSeats() has the
 * last word on the selection. Chips and row take their measures from the control environment's
 * scale and follow its changes.
 */
#include "Corvane/views/main/WorkspaceStandIns.h"

#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/FocusRing.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

WorkspaceSeatChip::WorkspaceSeatChip(int seat, const Theme& theme, QWidget* parent)
    : QAbstractButton(parent), mSeat(seat), mEnv(this, theme)
{
    setCheckable(true);
    // The row sets the check mark of every chip itself, so Qt's own exclusive grouping stays off.
    setAutoExclusive(false);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] { update(); });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, [this] {
        // Half the height as the radius rounds the ring like the chip; without keyboard focus the
        // ring is removed.
        mEnv.setRing(mEnv.hasKeyboardFocus() ? std::optional(FocusRing{Palette::accent, FocusRing::standard().width,
                                                                       height() / 2.0})
                                             : std::nullopt);
    });
}

void WorkspaceSeatChip::setLabel(const QString& label)
{
    setAccessibleName(label);
    if (text() == label)
        return;
    setText(label);
    updateGeometry();
}

const NamedColor& WorkspaceSeatChip::seatColor() const
{
    // Seats outside 0 to 3 take the nearest colour: 5 is drawn like 3.
    return Block::tagDotColor(CastChipPlayer(std::clamp(mSeat, 0, 3)));
}

QSize WorkspaceSeatChip::sizeHint() const
{
    const double ws = mEnv.ws();
    // Measured in the selected chip's heavier weight, so selecting a chip doesn't change its
    // width. The 14 on the right is 2 more than paintEvent() keeps free, which gives the label
    // some slack before it is elided.
    const QFontMetricsF metrics(TypeStyle::control.font(ws, QFont::DemiBold));
    const double width = 12 * ws + (WorkspaceText::dotSide + WorkspaceText::dotGap) * ws + metrics.horizontalAdvance(text()) + 14 * ws;
    return {int(std::ceil(width)), int(std::lround(28 * ws))};
}

void WorkspaceSeatChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Appearance appearance = mEnv.appearance();
    const double ws = mEnv.ws();
    const bool selected = isChecked();
    // Half of the 1.5 outline on each side, so the line isn't cut off at the widget's edge.
    const QRectF chip = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const double radius = chip.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(chip, radius, radius);
    // Selection wins over the pressed look.
    painter.fillPath(shape, (selected ? Palette::surface : isDown() ? Palette::surfaceHover : Palette::chipBackground)
                                .resolve(appearance));
    if (selected) {
        painter.setPen(QPen(seatColor().resolve(appearance), 1.5));
        painter.drawPath(shape);
    }
    const double side = WorkspaceText::dotSide * ws;
    painter.setPen(Qt::NoPen);
    painter.setBrush(seatColor().resolve(appearance));
    painter.drawEllipse(QRectF(12 * ws, (height() - side) / 2, side, side));
    const QFont font = TypeStyle::control.font(ws, selected ? QFont::DemiBold : QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen((selected ? Palette::textPrimary : Palette::textSecondary).resolve(appearance));
    const double left = 12 * ws + side + WorkspaceText::dotGap * ws;
    painter.drawText(QPointF(left, WorkspaceText::baseline(metrics, 0, height())),
                     metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, width() - left - 12 * ws)));
}

WorkspaceCastRow::WorkspaceCastRow(const Theme& theme, QWidget* parent)
    : QWidget(parent), mTheme(theme), mEnv(this, theme), mRow(new QHBoxLayout(this))
{
    setAccessibleName(u"Seats"_s);
    // The stretch stays last, because chips are inserted before it, and so keeps them to the left.
    mRow->addStretch(1);
    placeRow();
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &WorkspaceCastRow::placeRow);
}

void WorkspaceCastRow::placeRow()
{
    const double ws = mEnv.ws();
    const int side = int(std::lround(16 * ws));
    mRow->setContentsMargins(side, 0, side, 0);
    mRow->setSpacing(int(std::lround(8 * ws)));
    // The chips' size hints depend on the scale, so the layout has to ask for them again.
    for (WorkspaceSeatChip* chip : mChips)
        chip->updateGeometry();
}

void WorkspaceCastRow::setSeats(const std::vector<Seat>& seats, int selected)
{
    // Only the seat numbers and their order count here. A new label or selection keeps the chips,
    // and with them the keyboard focus. The sizes are compared first so that std::equal can't run
    // past the chips.
    const bool same =
        seats.size() == mChips.size() &&
        std::equal(seats.begin(), seats.end(), mChips.begin(),
                   [](const Seat& seat, const WorkspaceSeatChip* chip) { return seat.seat == chip->seat(); });
    if (!same) {
        for (WorkspaceSeatChip* chip : mChips)
            delete chip;
        mChips.clear();
        for (const Seat& seat : seats) {
            auto* chip = new WorkspaceSeatChip(seat.seat, mTheme, this);
            // A checkable button toggles itself on a click, so clicking the selected chip would
            // clear it. The loop sets it again and clears the others before the signal goes out.
            connect(chip, &QAbstractButton::clicked, this, [this, number = seat.seat] {
                // The model decides; the chip shows what it decided at the next refresh.
                for (WorkspaceSeatChip* each : mChips)
                    each->setChecked(each->seat() == number);
                emit seatClicked(number);
            });
            // The count before the push is the new chip's index, which puts it after the earlier
            // chips and ahead of the stretch.
            mRow->insertWidget(int(mChips.size()), chip, 0, Qt::AlignVCenter);
            mChips.push_back(chip);
        }
    }
    // Chips and seats match one to one by now, whether kept or new. A selected number that no seat
    // has leaves every chip unchecked, and setChecked() doesn't emit clicked, so nothing is
    // reported back.
    for (std::size_t i = 0; i < seats.size(); ++i) {
        mChips[i]->setLabel(seats[i].label);
        mChips[i]->setChecked(seats[i].seat == selected);
    }
}

std::vector<WorkspaceSeatChip*> WorkspaceCastRow::chips() const
{
    return mChips;
}

void WorkspaceCastRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground.resolve(mEnv.appearance()));
}

} // namespace corvane
