#pragma once

#include "Corvane/app/MenuServices.h"
#include "Corvane/app/menu/MenuAvailability.h"
#include "Corvane/app/menu/MenuItems.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;

namespace corvane {

class AppSettings;
class CommandBus;
class ShellMenuState;

// The application's menus, put into a menu bar once: File, Edit, View, Range, Window and Help.
// Their items are created here and only updated afterwards: titles, check marks and enablement
// follow the menu state, the first-launch sheet, the undo titles, the blocks and the theme. Most
// items post a command on the bus; shortcuts work in every window of the application while their
// item is enabled.
class AppMenuBar final : public QObject {
    Q_OBJECT

public:
    struct Services {
        ShellMenuState& state;
        CommandBus& bus;
        AppSettings& settings;
        // Without blocks the View menu has no block items and Reset Layout does nothing.
        MenuBlocks* blocks = nullptr;
        // Without an undo centre the items read "Undo" and "Redo" and do nothing.
        MenuUndo* undo = nullptr;
    };

    // What the menus cannot do through the bus.
    struct Hooks {
        std::function<void()> openSettings; // the settings window
        std::function<void()> showAbout;
        std::function<void()> quit;
        std::function<void()> checkForUpdates;
        // The desktop's handler; QDesktopServices when unset.
        std::function<void(const QUrl&)> openUrl;
        HelpMenu::Addresses addresses = HelpMenu::Addresses::standard();
    };

    // Fills the bar; the object lives as long as the bar.
    AppMenuBar(QMenuBar& bar, Services services, Hooks hooks);

    // While the first-launch sheet is up every item of ours is disabled but the Theme picker;
    // Quit, Minimize and Zoom stay available.
    void setWelcomeInFront(bool welcome);
    // While the library opens every item is disabled, so that no item triggered from outside the
    // window (a desktop's menu bar over D-Bus) acts on the store in memory that stands in.
    void setHeld(bool held);

    // The menu state's record with the first-launch state put in.
    MenuAvailability availability() const;

private:
    using Rule = std::function<bool(const MenuAvailability&)>;

    QAction* addItem(QMenu& menu, const QString& title, const QList<QKeySequence>& shortcuts, Rule rule,
                     std::function<void()> run);
    void fillFile(QMenu& menu);
    void fillEdit(QMenu& menu);
    void fillView(QMenu& menu);
    void fillRange(QMenu& menu);
    void fillWindow(QMenu& menu);
    void fillHelp(QMenu& menu);

    void updateEnablement();
    void updateUndoTitles();
    void updateBlockChecks();
    void updateTheme();

    ShellMenuState& mState;
    CommandBus& mBus;
    AppSettings& mSettings;
    QPointer<MenuBlocks> mBlocks;
    QPointer<MenuUndo> mUndo;
    Hooks mHooks;
    bool mWelcomeInFront = false;
    bool mHeld = false;

    std::vector<std::pair<QAction*, Rule>> mRules;
    QAction* mUndoItem = nullptr;
    QAction* mRedoItem = nullptr;
    std::vector<std::pair<QAction*, QString>> mBlockItems;
    QActionGroup* mThemeGroup = nullptr;
};

} // namespace corvane
