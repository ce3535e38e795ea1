#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace accessibilitytest {

// The roles of things a user operates.
inline bool isControlRole(QAccessible::Role role)
{
    using R = QAccessible::Role;
    static const std::initializer_list<R> roles{
        R::Button,   R::CheckBox, R::RadioButton,  R::ComboBox, R::ButtonMenu, R::ButtonDropDown, R::Slider,
        R::SpinBox,  R::Dial,     R::EditableText, R::PageTab,  R::MenuItem,   R::Link,           R::ListItem,
        R::TreeItem, R::Cell,     R::ScrollBar,    R::List,     R::Tree,       R::Table};
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

inline QString roleName(QAccessible::Role role)
{
    return QString::number(int(role), 16).prepend(QStringLiteral("0x"));
}

// The role each design-system control reads as, by its class; the first class the object
// inherits decides.
struct DesignRole {
    const char* className;
    std::vector<QAccessible::Role> roles;
};

inline const std::vector<DesignRole>& designRoles()
{
    using R = QAccessible::Role;
    static const std::vector<DesignRole> roles{
        {"corvane::PushButton", {R::Button}},         {"corvane::PopUpButton", {R::ComboBox, R::ButtonMenu}},
        {"corvane::SegmentedControl", {R::Grouping}}, {"corvane::MacToggle", {R::CheckBox}},
        {"corvane::MacSlider", {R::Slider}},          {"corvane::TabStrip", {R::PageTabList}},
        {"corvane::TabStripTab", {R::PageTab}},       {"corvane::SymbolButton", {R::Button, R::ButtonMenu}},
        {"corvane::Banner", {R::AlertMessage}},       {"corvane::Toast", {R::Notification}},
        {"corvane::HeaderIconButton", {R::Button}},   {"corvane::UpdateButton", {R::Button}},
    };
    return roles;
}

// Whether an object is one a user operates: a control's role, Tab reaches it, or it answers
// a press, a toggle or a step.
inline bool isInteractive(QAccessibleInterface& object)
{
    if (isControlRole(object.role()))
        return true;
    if (auto* widget = qobject_cast<QWidget*>(object.object()); widget && (widget->focusPolicy() & Qt::TabFocus))
        return true;
    if (QAccessibleActionInterface* actions = object.actionInterface()) {
        for (const QString& action : actions->actionNames())
            if (action != QAccessibleActionInterface::setFocusAction())
                return true;
    }
    return false;
}

// A group of choices, such as a segmented control, may take the focus for its choices: a
// grouping whose children are all checkable.
inline bool isChoiceGroup(QAccessibleInterface& object)
{
    if (object.role() != QAccessible::Grouping || object.childCount() == 0)
        return false;
    for (int i = 0; i < object.childCount(); ++i)
        if (!object.child(i) || !object.child(i)->state().checkable)
            return false;
    return true;
}

inline QString describe(QAccessibleInterface& object)
{
    const QObject* held = object.object();
    QString what = held ? QString::fromLatin1(held->metaObject()->className()) : QStringLiteral("no object");
    if (held && !held->objectName().isEmpty())
        what += u' ' + held->objectName();
    return QStringLiteral("%1 \"%2\" (%3)").arg(roleName(object.role()), object.text(QAccessible::Name), what);
}

// What an object shows that an assistive technology would find wanting.
inline QStringList findingsOf(QAccessibleInterface& object)
{
    QStringList findings;
    const QObject* held = object.object();
    for (const DesignRole& design : designRoles()) {
        if (held && held->inherits(design.className)) {
            if (std::find(design.roles.begin(), design.roles.end(), object.role()) == design.roles.end())
                findings << QStringLiteral("reads as role %1, not as a %2")
                                .arg(roleName(object.role()), QString::fromLatin1(design.className));
            break;
        }
    }
    if (!isInteractive(object))
        return findings;
    if (object.text(QAccessible::Name).trimmed().isEmpty() && object.role() != QAccessible::ScrollBar)
        findings << QStringLiteral("has no name");
    // A readout Tab stops at, so that a reader hears its figures, is static text that does nothing.
    const auto acts = [&object] {
        const QAccessibleActionInterface* actions = object.actionInterface();
        if (!actions)
            return false;
        const QStringList names = actions->actionNames();
        return std::any_of(names.begin(), names.end(),
                           [](const QString& name) { return name != QAccessibleActionInterface::setFocusAction(); });
    };
    const bool readout = object.role() == QAccessible::StaticText && !acts();
    if (!isControlRole(object.role()) && !isChoiceGroup(object) && !readout)
        findings << QStringLiteral("is operated but reads as role %1").arg(roleName(object.role()));
    const QAccessible::State state = object.state();
    if ((object.role() == QAccessible::CheckBox || object.role() == QAccessible::RadioButton) && !state.checkable)
        findings << QStringLiteral("is a check box or radio button that cannot be checked");
    if (object.role() == QAccessible::Slider && !object.valueInterface())
        findings << QStringLiteral("is a slider without a value");
    return findings;
}

// Walks the accessibility tree below root, as an assistive technology reads it, and lists
// every shown object that is wanting: an operated object without a name or with a role that
// is not a control's, a design-system control with a role not its own. A window of the
// program's must also read as a window (windowsRead).
inline std::vector<std::string> accessibilityProblems(QWidget& root)
{
    std::vector<std::string> problems;
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(&root);
    auto walk = [&problems](auto& self, QAccessibleInterface* object, const QString& path) -> void {
        if (!object || !object->isValid() || object->state().invisible)
            return;
        const QString here = path + QStringLiteral(" > ") + describe(*object);
        for (const QString& finding : findingsOf(*object))
            problems.push_back((here + QStringLiteral(": ") + finding).toStdString());
        for (int i = 0; i < object->childCount(); ++i)
            self(self, object->child(i), here);
    };
    walk(walk, top, QString());
    return problems;
}

// What the windows' own objects read as, where that is not a window or a dialog.
inline std::vector<std::string> windowsRead(std::initializer_list<QWidget*> windows)
{
    std::vector<std::string> problems;
    for (QWidget* window : windows) {
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(window);
        if (object && object->role() != QAccessible::Window && object->role() != QAccessible::Dialog)
            problems.push_back(
                (describe(*object) + QStringLiteral(": is a window but reads as role %1").arg(roleName(object->role())))
                    .toStdString());
    }
    return problems;
}

} // namespace accessibilitytest
