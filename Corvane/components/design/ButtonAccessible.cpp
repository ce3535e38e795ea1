/*
 * Answers accessibility queries from the live button on each call, keeping no state of its own
 * beyond the optional hook.
 */
#include "Corvane/components/design/ButtonAccessible.h"

#include <QAbstractButton>

namespace corvane {

ButtonAccessible::ButtonAccessible(QAbstractButton* button, QAccessible::Role role, MoreState moreState)
    : QAccessibleWidget(button, role), mMoreState(std::move(moreState))
{
}

QAbstractButton* ButtonAccessible::button() const
{
    // The cast holds because the constructor takes nothing but a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Name && widget()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(text);
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = button()->isCheckable();
    state.checked = button()->isCheckable() && button()->isChecked();
    state.pressed = button()->isDown();
    // Runs last, so the hook can also override the flags set above.
    if (mMoreState)
        mMoreState(state);
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled())
        names.prepend(pressAction());
    return names;
}

void ButtonAccessible::doAction(const QString& action)
{
    // A press on a disabled button is not clicked here, matching actionNames, which adds Press
    // only while the button is enabled.
    if (action == pressAction() && widget()->isEnabled()) {
        button()->click();
        return;
    }
    QAccessibleWidget::doAction(action);
}

} // namespace corvane
