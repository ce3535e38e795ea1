/*
 * Paints a card table: an oval felt with one plate per seat, and the board and pot in the middle.
 * The layout is worked out in points and multiplied by the scale ws, so a given width in points
 * gets the same arrangement at any scale. heightForWidth() and seatRects() take their metrics from
 * the same width in points, which keeps the height asked for in step with the plates placed in it.
 * setState() holds the one piece of data drawn, and paintEvent() reads it afresh each time.
 */
#include "Corvane/views/hands/HandEntryFelt.h"

#include "Corvane/components/design/Palette.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/components/design/TypeStyle.h"
#include "Corvane/hands/FeltV4Layout.h"
#include "Corvane/hands/FeltV4Metrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// The felt width in points the rows are chosen for.
double pointsWide(int width, double ws)
{
    // Both bounds keep the result usable: ws counts as at least 0.01, so nothing divides by zero,
    // and the width is at least one point. For example 880 pixels at ws 2 are 440 points.
    return std::max(1.0, width / std::max(ws, 0.01));
}

} // namespace

HandEntryFelt::HandEntryFelt(const Theme& theme, QWidget* parent) : QWidget(parent), mEnv(this, theme)
{
    setAccessibleName(u"Table"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, [this] {
        // The scale changes the preferred size as well as the drawing, so the layout is told
        // before the repaint.
        updateGeometry();
        update();
    });
}

void HandEntryFelt::setState(HandBlockDisplay::FeltState state)
{
    // An equal state costs neither a layout pass nor a repaint.
    if (state == mState)
        return;
    // Compared before the move below overwrites mState. Of the whole state, heightForWidth() uses
    // the seat count alone, so other changes need just a repaint.
    const bool resized = state.seats.size() != mState.seats.size();
    mState = std::move(state);
    if (resized)
        updateGeometry();
    update();
}

int HandEntryFelt::heightForWidth(int width) const
{
    const double ws = mEnv.ws();
    const double points = pointsWide(width, ws);
    const int seats = int(mState.seats.size());
    // Rounded up so that the last fraction of a pixel is not cut off: 300.2 pixels become 301.
    return int(std::ceil(FeltV4Layout::height(seats, FeltV4Metrics::forWidth(points), points) * ws));
}

QSize HandEntryFelt::sizeHint() const
{
    const int width = int(std::lround(440 * mEnv.ws()));
    return {width, heightForWidth(width)};
}

// Turns the seats so that the Hero takes slot 0 and the others keep their order around him. With
// six seats and the Hero at index 4, the slots are 2, 3, 4, 5, 0, 1. Without a Hero, seat 0 takes
// slot 0.
std::vector<int> HandEntryFelt::slotIndexes() const
{
    const int count = int(mState.seats.size());
    int hero = 0;
    for (int i = 0; i < count; ++i)
        if (mState.seats[std::size_t(i)].isHero)
            hero = i;
    std::vector<int> out;
    // i - hero can be negative, and % keeps the sign in C++, hence the added count: (0 - 4) % 6 is
    // -4, which becomes 2.
    for (int i = 0; i < count; ++i)
        out.push_back(((i - hero) % count + count) % count);
    return out;
}

std::vector<QRectF> HandEntryFelt::seatRects() const
{
    const double ws = mEnv.ws();
    const double points = pointsWide(width(), ws);
    const int count = int(mState.seats.size());
    const FeltV4Metrics metrics = FeltV4Metrics::forWidth(points);
    // Uses the widget's actual height, which a layout may set to something other than
    // heightForWidth().
    const FeltV4Layout::Placement placement =
        FeltV4Layout::place(count, metrics, points, std::max(1.0, height() / std::max(ws, 0.01)));
    std::vector<QRectF> rects;
    for (const int slot : slotIndexes()) {
        // A slot the placement lacks gives an empty rectangle, so the result still has one entry
        // per seat and its indexes match mState.seats.
        const QRectF plate = std::size_t(slot) < placement.seats.size() ? placement.seats[std::size_t(slot)] : QRectF();
        rects.emplace_back(plate.x() * ws, plate.y() * ws, plate.width() * ws, plate.height() * ws);
    }
    return rects;
}

void HandEntryFelt::paintEvent(QPaintEvent*)
{
    if (width() <= 0 || height() <= 0)
        return;
    const double ws = mEnv.ws();
    const Appearance appearance = mEnv.appearance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Half the outline's width falls outside the path: at ws 1 that is 1 pixel, which this inset
    // makes room for.
    const QRectF felt = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = felt.height() / 2;
    // Centred a little above the middle; beyond the radius of 250 points the end colour carries
    // on.
    QRadialGradient gradient(felt.left() + felt.width() * 0.5, felt.top() + felt.height() * 0.42, 250 * ws);
    gradient.setColorAt(0, QColor(0x527D67));
    gradient.setColorAt(1, QColor(0x436755));
    painter.setPen(QPen(QColor(0x35503F), 2 * ws));
    painter.setBrush(gradient);
    painter.drawRoundedRect(felt, radius, radius);

    const QFont middleFont = TypeStyle::caption.font(ws, QFont::DemiBold);
    const FeltV4Metrics metrics = FeltV4Metrics::forWidth(pointsWide(width(), ws));
    QFont name = middleFont;
    // Qt refuses a pixel size below 1, which a very small scale would round to.
    name.setPixelSize(std::max(1, int(std::lround(metrics.nameSize * ws))));
    QFont small = TypeStyle::caption.font(ws);
    small.setPixelSize(std::max(1, int(std::lround(metrics.stackSize * ws))));
    const std::vector<QRectF> plates = seatRects();
    for (std::size_t i = 0; i < mState.seats.size() && i < plates.size(); ++i) {
        const HandBlockDisplay::FeltSeat& seat = mState.seats[i];
        const QRectF plate = plates[i];
        // Painter state carries over from seat to seat, so the opacity is set for both cases.
        painter.setOpacity(seat.folded ? 0.45 : 1);
        painter.setBrush(Palette::surface.resolve(appearance));
        painter.setPen(seat.isActing ? QPen(Palette::accent.resolve(appearance), 2 * ws)
                                     : QPen(Palette::border.resolve(appearance), 0.5));
        painter.drawRoundedRect(plate, 6 * ws, 6 * ws);
        painter.setOpacity(seat.folded ? 0.45 : 1);
        painter.setPen(Palette::textPrimary.resolve(appearance));
        painter.setFont(name);
        const QRectF upper(plate.left(), plate.top(), plate.width(), plate.height() / 2);
        const QRectF lower(plate.left(), plate.center().y(), plate.width(), plate.height() / 2);
        // Leaves 2 points free on each side; a longer name ends in an ellipsis.
        const QString label = QFontMetricsF(name).elidedText(QString::fromStdString(seat.label), Qt::ElideRight,
                                                             plate.width() - 4 * ws);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, label);
        if (seat.isDealer) {
            // The dealer button on the plate's top edge.
            const double size = metrics.buttonSlot * ws;
            // The button hangs a quarter of its size over the plate's top right corner: at 16
            // pixels, 4 stick out above and 4 to the right.
            const QRectF button(plate.right() - size * 0.75, plate.top() - size * 0.25, size, size);
            painter.setPen(QPen(QColor(0x35503F), 0.5));
            painter.setBrush(QColor(0xF4F7F6));
            painter.drawEllipse(button);
            painter.setPen(QColor(0x1B2128));
            QFont letter = small;
            letter.setPixelSize(std::max(1, int(std::lround(size * 0.6))));
            painter.setFont(letter);
            painter.drawText(button, Qt::AlignCenter, u"D"_s);
            painter.setFont(small);
        }
        painter.setFont(small);
        painter.setPen(Palette::textSecondary.resolve(appearance));
        // A stack of "97.5" with a bet of "2.5" reads "97.5 · 2.5"; without a bet the stack stands
        // alone.
        QString below = QString::fromStdString(seat.stack);
        if (!seat.bet.empty())
            below += u" · "_s + QString::fromStdString(seat.bet);
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, below);
    }
    // The last seat may have been a folded one, which would leave the board and pot faded.
    painter.setOpacity(1);

    painter.setPen(QColor(0xF4F7F6));
    painter.setFont(middleFont);
    const QRectF middle = felt.adjusted(felt.width() * 0.25, felt.height() * 0.38, -felt.width() * 0.25,
                                        -felt.height() * 0.38);
    const QString board = QString::fromStdString(HandBlockDisplay::cardsWithSuitSymbols(mState.board));
    const QString pot = mState.pot.empty() ? QString() : u"pot "_s + QString::fromStdString(mState.pot);
    // Without board cards the pot is the only line. The single-line flag is left out here, because
    // it would ignore the line break.
    painter.drawText(middle, Qt::AlignCenter, board.isEmpty() ? pot : board + u"\n"_s + pot);
}

} // namespace corvane
