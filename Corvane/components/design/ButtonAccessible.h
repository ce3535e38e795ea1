#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <functional>

class QAbstractButton;

namespace corvane {

// A painted button of the design system as an assistive technology reads it, in the role it
// stands for: Qt's own interface reads every checkable button as a check box and presses only
// after an animation. Its title is its name unless it has one of its own; it is checkable and
// checked as the button is, and the Press action clicks it at once. A control may add state of
// its own (a fold button's expanded state).
class ButtonAccessible : public QAccessibleWidget {
public:
    using MoreState = std::function<void(QAccessible::State&)>;

    ButtonAccessible(QAbstractButton* button, QAccessible::Role role, MoreState moreState = {});

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

protected:
    QAbstractButton* button() const;

private:
    MoreState mMoreState;
};

} // namespace corvane
