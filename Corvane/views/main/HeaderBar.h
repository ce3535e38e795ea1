#pragma once

#include "Corvane/components/design/Symbol.h"

#include <QAbstractButton>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace corvane {

class CommandBus;
class HeaderLockup;
class MenuBlocks;
class Theme;
class TitleBarTrailing;
class UpdateChecker;
class UpdateOffer;
struct AppVersionLabel;

// The face of the header's icon buttons: a symbol on a 28-point square that lights up while
// the pointer is over it. Fixed points: the header does not follow the workspace scale.
class HeaderIconButton final : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int side = 28;
    static constexpr double cornerRadius = 7;
    static constexpr double symbolSize = 15;

    HeaderIconButton(Symbol symbol, const QString& help, const Theme& theme, QWidget* parent = nullptr);

    Symbol symbol() const { return mSymbol; }
    bool isHovering() const { return mHovering; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol mSymbol;
    const Theme& mTheme;
    bool mHovering = false;
};

// What a double-click on the header's empty part does, by the title-bar preference
// "AppleActionOnDoubleClick": "Minimize" minimises, "None" does nothing, anything else or
// nothing zooms.
enum class HeaderDoubleClick : std::uint8_t { minimize, none, zoom };
HeaderDoubleClick headerDoubleClick(const std::optional<QString>& preference);

// The main window's first row: the brand lockup at the leading end and the title-bar items at
// the trailing end, 48 points tall on the header colour. Its empty part acts as a title bar:
// dragging it moves the window and a double-click does what the title-bar preference says.
class HeaderBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 48;
    static constexpr int leadingInset = 16;
    static constexpr int trailingInset = 16;
    static constexpr int spacing = 10;

    struct Services {
        const Theme& theme;
        const AppVersionLabel& label;
        CommandBus& bus;
        // Without blocks the panel menu has only its two panel items, which then do nothing.
        MenuBlocks* blocks = nullptr;
        // Without a checker no update is offered.
        UpdateOffer* updates = nullptr;
        // The checker behind updates, whose offer the update button opens; without it the
        // offer panel is empty.
        UpdateChecker* checker = nullptr;
        std::function<void()> openSettings = {};
        // The stored title-bar double-click preference.
        std::function<std::optional<QString>()> doubleClickPreference = {};
    };

    explicit HeaderBar(Services services, QWidget* parent = nullptr);

    HeaderLockup* lockup() const { return mLockup; }
    TitleBarTrailing* trailing() const { return mTrailing; }
    HeaderIconButton* panelMenuButton() const { return mPanelMenuButton; }
    HeaderIconButton* settingsButton() const { return mSettingsButton; }
    // The panel menu, its block toggles checked as the blocks are visible now.
    QMenu* panelMenu();

    // While the first-launch sheet is up the trailing controls take no clicks and the panel
    // menu's entries are disabled.
    void setGated(bool gated);
    bool isGated() const { return mGated; }
    // Runs the double-click action on the window.
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QMenu* buildPanelMenu();
    void syncPanelMenu();

    Services mServices;
    HeaderLockup* mLockup = nullptr;
    TitleBarTrailing* mTrailing = nullptr;
    HeaderIconButton* mPanelMenuButton = nullptr;
    HeaderIconButton* mSettingsButton = nullptr;
    QMenu* mPanelMenu = nullptr;
    std::optional<QPoint> mPressedAt;
    // The block toggles and the panel items, which the gate disables.
    QList<QAction*> mPanelEntries;
    bool mGated = false;
};

} // namespace corvane
