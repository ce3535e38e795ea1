/*
 * Keeps a sibling widget under a target and paints the target's fill and shadow there. Events seen
 * on the target lead to follow(), which either hides the backing or resizes, restacks and repaints
 * it. paintEvent then shifts the painter and draws through paintInto, which parentless targets use
 * directly.
 */
#include "Corvane/components/design/LiftedBacking.h"

#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace corvane {

namespace {

// Beside the target in its parent; inside the target, hidden, while it has none, so the
// backing never becomes a window of its own.
QWidget* home(QWidget* target)
{
    return target->parentWidget() ? target->parentWidget() : target;
}

} // namespace

LiftedBacking::LiftedBacking(QWidget* target, NamedColor fill, Shadow shadow, Shape shape, const Theme& theme)
    : QWidget(home(target)), mTarget(target), mFill(fill), mShadow(std::move(shadow)), mShape(std::move(shape)),
      mTheme(theme)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    // As a sibling the backing would outlive its target, so it has to be deleted explicitly.
    connect(target, &QObject::destroyed, this, &QObject::deleteLater);
    connect(&theme, &Theme::appearanceChanged, this, qOverload<>(&QWidget::update));
    follow();
}

bool LiftedBacking::isDrawing() const
{
    return mTarget && parentWidget() && mTarget->parentWidget() == parentWidget();
}

void LiftedBacking::paintInto(QPainter& painter) const
{
    if (!mTarget)
        return;
    LiftedSurface::paint(painter, mShape(QSizeF(mTarget->size())), mFill.resolve(mTheme.appearance()), mShadow,
                         mTheme.appearance());
}

bool LiftedBacking::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mTarget) {
        switch (event->type()) {
        case QEvent::ParentChange:
            // setParent hides a widget, so follow() has to come after it to show the backing
            // again.
            setParent(home(mTarget));
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange: follow(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LiftedBacking::follow()
{
    // isVisibleTo ignores a hidden parent, so the backing is already marked as shown when the
    // parent appears.
    if (!isDrawing() || !mTarget->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    const QMarginsF reach = LiftedSurface::margins(mShadow);
    // Rounded up so that no shadow is cut: a single drop of radius 2.5 at x 0, y 1 reaches 7.5
    // sideways, 6.5 up and 8.5 down, giving 8, 7 and 9.
    const QMargins whole(int(std::ceil(reach.left())), int(std::ceil(reach.top())), int(std::ceil(reach.right())),
                         int(std::ceil(reach.bottom())));
    setGeometry(mTarget->geometry() + whole);
    stackUnder(mTarget);
    show();
    update();
}

void LiftedBacking::paintEvent(QPaintEvent*)
{
    if (!mTarget)
        return;
    QPainter painter(this);
    // Moves the origin to the target's corner, which is (8, 7) for the drop worked out in
    // follow().
    painter.translate(QPointF(mTarget->pos() - pos()));
    paintInto(painter);
}

} // namespace corvane
