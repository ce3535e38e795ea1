#include "Corvane/views/hands/HHImportProgressBar.h"

#include "Corvane/components/design/Palette.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace corvane {

HHImportProgressBar::HHImportProgressBar(const QString& name, const Theme& theme, QWidget* parent)
    : QProgressBar(parent), mEnv(this, theme)
{
    setAccessibleName(name);
    setRange(0, steps);
    setValue(0);
    setTextVisible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QSizePolicy policy = sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    mMove = new QVariantAnimation(this);
    mMove->setDuration(400);
    mMove->setEasingCurve(QEasingCurve::InOutQuad);
    connect(mMove, &QVariantAnimation::valueChanged, this, [this](const QVariant& drawn) {
        mDrawn = drawn.toDouble();
        update();
    });
    connect(&mEnv, &ControlEnvironment::stateChanged, this, qOverload<>(&QWidget::update));
}

void HHImportProgressBar::setFraction(double fraction)
{
    const int target = int(std::clamp(fraction, 0.0, 1.0) * steps + 0.5);
    if (target == value())
        return;
    // QProgressBar paints at once, inside the caller's turn, whenever its value moves the fill by a
    // pixel; the fill is drawn by the move's updates instead, in the next frame's paint.
    setUpdatesEnabled(false);
    setValue(target);
    setUpdatesEnabled(true);
    const double end = double(target) / steps;
    if (!isVisible()) {
        mMove->stop();
        mDrawn = end;
        return;
    }
    // An import reports faster than the fill moves: a fill on its way forward goes on to the
    // newer end instead of starting over slowly at every report, so it keeps up with the count.
    if (mMove->state() == QAbstractAnimation::Running && end >= mMove->endValue().toDouble()) {
        mMove->setEndValue(end);
        return;
    }
    mMove->stop();
    mMove->setStartValue(mDrawn);
    mMove->setEndValue(end);
    mMove->start();
}

QSize HHImportProgressBar::sizeHint() const
{
    return {100, int(trackHeight)};
}

QSize HHImportProgressBar::minimumSizeHint() const
{
    return {0, int(trackHeight)};
}

void HHImportProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0, (height() - trackHeight) / 2, width(), trackHeight);
    constexpr double radius = 2;
    painter.setBrush(Palette::track.resolve(mEnv.appearance()));
    painter.drawRoundedRect(track, radius, radius);
    const double filled = std::clamp(mDrawn, 0.0, 1.0) * track.width();
    if (filled <= 0)
        return;
    painter.setBrush(Palette::accent.resolve(mEnv.appearance()));
    painter.drawRoundedRect(QRectF(track.left(), track.top(), filled, trackHeight), radius, radius);
}

} // namespace corvane
