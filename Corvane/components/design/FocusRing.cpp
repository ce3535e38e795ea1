/*
 * Works out and strokes a rounded ring around a rectangle, and keeps an overlay widget in step
 * with the widget it surrounds. The setters and the event filter on the target all lead to
 * follow(), which hides the overlay or moves, shows and raises it. Painting then repeats the same
 * area and gap, so the ring fits the geometry follow() gave. A proxy style drops the platform's
 * own focus frame.
 */
#include "Corvane/components/design/FocusRing.h"

#include "Corvane/components/design/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvane {

const FocusRing& FocusRing::standard()
{
    static const FocusRing ring{Palette::accent, 2, 6};
    return ring;
}

QRectF FocusRing::outerRect(const QRectF& view, double gap) const
{
    const double reach = width + gap;
    return view.adjusted(-reach, -reach, reach, reach);
}

void FocusRing::paint(QPainter& painter, const QRectF& view, Appearance appearance, double gap) const
{
    // Stroking the outline inset by half the width keeps the whole line inside the outer rectangle.
    const double half = width / 2;
    // With width 2 and gap 0, a 100 by 30 view gives a 104 by 34 outer rectangle and a 102 by 32
    // centre line; corner radius 6 becomes 8 outside and 7 here.
    const QRectF centreLine = outerRect(view, gap).adjusted(half, half, -half, -half);
    const double radius = std::max(0.0, outerRadius(gap) - half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.resolve(appearance), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(centreLine, radius, radius);
    painter.restore();
}

FocusRingOverlay::FocusRingOverlay(QWidget* target, const Theme& theme, FocusRing ring, double gap)
    : QWidget(target->parentWidget()), mTarget(target), mTheme(theme), mRing(ring), mGap(gap)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    hide();
}

void FocusRingOverlay::setOn(bool on)
{
    mOn = on;
    follow();
}

void FocusRingOverlay::setRing(const FocusRing& ring)
{
    mRing = ring;
    follow();
    update();
}

void FocusRingOverlay::setInsets(const QMarginsF& insets)
{
    mInsets = insets;
    follow();
    update();
}

QRectF FocusRingOverlay::area() const
{
    return QRectF(mTarget->geometry()) - mInsets;
}

bool FocusRingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTarget) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
        // A target moved to another parent fails the parent check in follow(), which hides the
        // ring.
        case QEvent::ParentChange: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRingOverlay::follow()
{
    // Without a parent there is nowhere beside the target to draw.
    if (!mTarget || !mOn || !parentWidget() || !mTarget->isVisibleTo(mTarget->parentWidget()) ||
        mTarget->parentWidget() != parentWidget()) {
        hide();
        return;
    }
    // Rounding outward to whole pixels keeps a fractional ring from being cut off at the overlay's
    // edge.
    setGeometry(mRing.outerRect(area(), mGap).toAlignedRect());
    show();
    raise();
}

void FocusRingOverlay::paintEvent(QPaintEvent*)
{
    if (!mTarget)
        return;
    QPainter painter(this);
    // The area is in the parent's coordinates, so taking off the overlay's position brings it into
    // the painter's.
    mRing.paint(painter, area().translated(-QPointF(pos())), mTheme.appearance(), mGap);
}

void FocusRingOffStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace corvane
