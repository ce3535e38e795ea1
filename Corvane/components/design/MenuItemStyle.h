#pragma once

#include <QProxyStyle>

class QAction;
class QMenu;

namespace corvane {

class Theme;

// A menu's look with its destructive items' text in the danger colour. The menu owns it.
class MenuItemStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Gives the menu this style; a submenu takes its own.
    static void apply(QMenu& menu, const Theme& theme);
    static void markDestructive(QAction& action);
    static bool isDestructive(const QAction& action);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    explicit MenuItemStyle(const Theme& theme);

    const Theme& mTheme;
};

} // namespace corvane
