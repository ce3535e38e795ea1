/*
 * Paints menu items marked destructive in the danger colour and leaves the rest to the underlying
 * style. markDestructive() sets a property on the action, and drawControl() finds the action
 * behind the item being drawn and tests that property.
 */
#include "Corvane/components/design/MenuItemStyle.h"

#include "Corvane/components/design/Palette.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace corvane {

namespace {

constexpr auto destructiveProperty = "corvaneDestructive";

} // namespace

// The theme is held by reference and must outlive the menu that owns this style.
MenuItemStyle::MenuItemStyle(const Theme& theme) : mTheme(theme) {}

void MenuItemStyle::apply(QMenu& menu, const Theme& theme)
{
    auto* style = new MenuItemStyle(theme);
    // QWidget::setStyle() takes no ownership, so this parent link is what frees the style with its
    // menu.
    style->setParent(&menu);
    menu.setStyle(style);
}

void MenuItemStyle::markDestructive(QAction& action)
{
    action.setProperty(destructiveProperty, true);
}

bool MenuItemStyle::isDestructive(const QAction& action)
{
    return action.property(destructiveProperty).toBool();
}

void MenuItemStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuItem && menu && item) {
        // The option names no action; the item's rectangle finds it.
        for (QAction* action : menu->actions()) {
            if (menu->actionGeometry(action) != item->rect || !isDestructive(*action))
                continue;
            QStyleOptionMenuItem danger = *item;
            const QColor ink = Palette::danger.resolve(mTheme.appearance());
            // Setting a role without a colour group changes all groups, so a disabled destructive
            // item gets this colour in its palette too.
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
                danger.palette.setColor(role, ink);
            QProxyStyle::drawControl(element, &danger, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace corvane
