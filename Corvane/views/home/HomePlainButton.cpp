/*
 * Gives a button that paints nothing itself a keyboard focus ring and a press by Return. Changes
 * of state, scale or ring shape all end in updateRing(), which sets or removes the ring in mEnv.
 */
#include "Corvane/views/home/HomePlainButton.h"

#include "Corvane/components/design/FocusRing.h"

#include <QKeyEvent>

namespace corvane {

HomePlainButton::HomePlainButton(const Theme& theme, QWidget* parent) : QAbstractButton(parent), mEnv(this, theme)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&mEnv, &ControlEnvironment::stateChanged, this, &HomePlainButton::updateRing);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomePlainButton::updateRing);
}

void HomePlainButton::setRingShape(double cornerRadius, const QMarginsF& insets)
{
    mRingRadius = cornerRadius;
    mRingInsets = insets;
    updateRing();
}

void HomePlainButton::setHelp(const QString& help)
{
    mEnv.setSwitch(true, std::nullopt, help);
}

void HomePlainButton::updateRing()
{
    if (!mEnv.hasKeyboardFocus() || !isEnabled()) {
        mEnv.setRing(std::nullopt);
        return;
    }
    const double ws = mEnv.ws();
    // Radius and insets are kept at scale 1 and multiplied here. Negative insets push the ring
    // outwards: -4 at ws 1.5 puts it 6 outside the button.
    mEnv.setRing(FocusRing{Palette::accent, FocusRing::standard().width, mRingRadius * ws}, mRingInsets * ws);
}

void HomePlainButton::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

// QAbstractButton leaves paintEvent pure virtual, so an empty body is needed; child labels draw
// the look.
void HomePlainButton::paintEvent(QPaintEvent*) {}

} // namespace corvane
