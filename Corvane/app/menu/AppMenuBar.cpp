/*
 * Builds the menus once and afterwards only updates their actions. Items go through addItem(),
 * which stores each action with a rule; updateEnablement() runs these rules against the current
 * availability whenever the shell state, the welcome flag or the hold changes. Triggered items
 * post to the command bus, call a hook, or act on the settings, blocks, undo object or active
 * window. Texts and check marks have update methods of their own, driven by signals.
 */
#include "Corvane/app/menu/AppMenuBar.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/MenuActions.h"
#include "Corvane/app/menu/MenuItems.h"
#include "Corvane/app/menu/ShellMenuState.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

QKeySequence keys(MenuShortcut shortcut)
{
    return keySequence(keyboardShortcut(shortcut));
}

// An empty list leaves the action without keys.
QList<QKeySequence> keysOf(const std::optional<KeyboardShortcut>& shortcut)
{
    if (!shortcut)
        return {};
    return {keySequence(*shortcut)};
}

QList<QKeySequence> tabKeys(TabMenu::Item item)
{
    // Window managers often keep Ctrl+Alt+Left and Right for themselves.
    switch (item) {
    // The first sequence is the one the menu displays; the second works as well.
    case TabMenu::Item::previousTab: return {keys(MenuShortcut::previousTab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
    case TabMenu::Item::nextTab: return {keys(MenuShortcut::nextTab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)};
    case TabMenu::Item::showHome:
    case TabMenu::Item::closeTab: break;
    }
    return {keys(TabMenu::shortcut(item))};
}

bool always(const MenuAvailability&)
{
    return true;
}
bool unlessWelcome(const MenuAvailability& a)
{
    return !a.welcomeInFront;
}
// The welcome screen wins: a spot in front does not count while it is showing.
bool withSpot(const MenuAvailability& a)
{
    return a.spotInFront && !a.welcomeInFront;
}

} // namespace

// The bar is the QObject parent, so this object and its connections end with it. The undo object
// and the blocks may be null; their items then do nothing or are left out.
AppMenuBar::AppMenuBar(QMenuBar& bar, Services services, Hooks hooks)
    : QObject(&bar), mState(services.state), mBus(services.bus), mSettings(services.settings), mBlocks(services.blocks),
      mUndo(services.undo), mHooks(std::move(hooks))
{
    // Only this hook gets a default. The quit, settings and about hooks are tested when their
    // items are triggered.
    if (!mHooks.openUrl)
        mHooks.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

    fillFile(*bar.addMenu(u"&File"_s));
    fillEdit(*bar.addMenu(u"&Edit"_s));
    fillView(*bar.addMenu(u"&View"_s));
    fillRange(*bar.addMenu(u"&Range"_s));
    fillWindow(*bar.addMenu(u"&Window"_s));
    fillHelp(*bar.addMenu(u"&Help"_s));

    // Connected after the menus are filled, because the update methods use mUndoItem, mRedoItem
    // and mThemeGroup without a null test.
    connect(&mState, &ShellMenuState::availabilityChanged, this, &AppMenuBar::updateEnablement);
    connect(&mSettings, &AppSettings::themeModeChanged, this, &AppMenuBar::updateTheme);
    if (mUndo)
        connect(mUndo, &MenuUndo::titlesChanged, this, &AppMenuBar::updateUndoTitles);
    if (mBlocks)
        connect(mBlocks, &MenuBlocks::visibilityChanged, this, &AppMenuBar::updateBlockChecks);

    // The signals report later changes only, so the starting state is applied here.
    updateEnablement();
    updateUndoTitles();
    updateBlockChecks();
    updateTheme();
}

void AppMenuBar::setWelcomeInFront(bool welcome)
{
    if (welcome == mWelcomeInFront)
        return;
    mWelcomeInFront = welcome;
    updateEnablement();
}

// A hold disables items whatever their rules say, and lifting it brings back what the rules allow
// at that moment.
void AppMenuBar::setHeld(bool held)
{
    if (held == mHeld)
        return;
    mHeld = held;
    updateEnablement();
}

MenuAvailability AppMenuBar::availability() const
{
    MenuAvailability availability = mState.availability();
    // The welcome flag is kept here, not in the shell state, so it is written over the copy before
    // a rule sees it.
    availability.welcomeInFront = mWelcomeInFront;
    return availability;
}

QAction* AppMenuBar::addItem(QMenu& menu, const QString& title, const QList<QKeySequence>& shortcuts, Rule rule,
                             std::function<void()> run)
{
    QAction* action = menu.addAction(menuText(title));
    action->setShortcuts(shortcuts);
    // Like a global menu bar: the keys work in the settings window too. A widget that wants a
    // key (a text field, an open panel) still claims it first.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // Block items pass no function, since they need the checked state and connect themselves.
    if (run)
        connect(action, &QAction::triggered, this, std::move(run));
    // The rule is only stored. An item added after construction would stay enabled until the next
    // updateEnablement().
    mRules.emplace_back(action, std::move(rule));
    return action;
}

void AppMenuBar::fillFile(QMenu& menu)
{
    for (FileMenu::Item item : FileMenu::shownItems) {
        if (item == FileMenu::Item::divider) {
            menu.addSeparator();
            continue;
        }
        // The lambdas copy item, because they run long after the loop variable is gone.
        addItem(
            menu, FileMenu::title(item), keysOf(FileMenu::shortcut(item)),
            [item](const MenuAvailability& a) { return FileMenu::isEnabled(item, a); },
            [this, item] { FileMenu::perform(item, mState, mBus); });
    }
    menu.addSeparator();
    addItem(
        menu, TabMenu::title(TabMenu::Item::closeTab), tabKeys(TabMenu::Item::closeTab),
        [](const MenuAvailability& a) { return TabMenu::isEnabled(TabMenu::Item::closeTab, a); },
        [this] { TabMenu::post(TabMenu::Item::closeTab, mBus); });
    menu.addSeparator();
    addItem(menu, u"Save Spot\u2026"_s, {keys(MenuShortcut::saveSpot)}, withSpot,
            [this] { mBus.post(Command::saveSpot); });
    addItem(menu, u"Save Range\u2026"_s, {keys(MenuShortcut::saveRange)}, withSpot,
            [this] { mBus.post(Command::saveRange); });
    menu.addSeparator();
    addItem(menu, u"Quit"_s, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, always, [this] {
        if (mHooks.quit)
            mHooks.quit();
    });
}

void AppMenuBar::fillEdit(QMenu& menu)
{
    // Kept in a member, as updateUndoTitles() rewrites its text. The rule looks only at the
    // welcome screen, not at whether there is something to undo.
    mUndoItem = addItem(menu, u"Undo"_s, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, unlessWelcome, [this] {
        if (mUndo)
            mUndo->undo();
    });
    mRedoItem = addItem(menu, u"Redo"_s, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, unlessWelcome, [this] {
        if (mUndo)
            mUndo->redo();
    });
    menu.addSeparator();
    addItem(menu, SettingsWindowCommands::settingsTitle(), {keys(MenuShortcut::settings)},
            SettingsWindowCommands::isEnabled, [this] {
                if (mHooks.openSettings)
                    mHooks.openSettings();
            });
}

void AppMenuBar::fillView(QMenu& menu)
{
    if (mBlocks) {
        for (const MenuBlocks::Entry& entry : mBlocks->menuOrder()) {
            // A copy of the key, since the lambda and mBlockItems outlive the loop's entry.
            const QString key = entry.key;
            QAction* item = addItem(menu, entry.title, {keySequence({entry.shortcut.unicode(), Qt::ControlModifier})},
                                    withSpot, {});
            item->setCheckable(true);
            // triggered fires when the user picks the item, not on setChecked(), so
            // updateBlockChecks() cannot come back through here. By then Qt has already flipped
            // the check, and checked is the wanted visibility.
            connect(item, &QAction::triggered, this, [this, key](bool checked) {
                if (mBlocks)
                    mBlocks->setVisible(key, checked);
            });
            mBlockItems.emplace_back(item, key);
        }
    }
    addItem(menu, u"Reset Layout"_s, {}, withSpot, [this] {
        PanelMenu::perform(PanelMenu::Item{PanelMenu::Item::Kind::reset, {}}, mBus, mBlocks);
    });
    menu.addSeparator();

    QMenu* theme = menu.addMenu(u"Theme"_s);
    // An action group is exclusive by default, so checking one theme unchecks the one before.
    mThemeGroup = new QActionGroup(theme);
    for (ThemeMode mode : allThemeModes) {
        QAction* choice = addItem(*theme, rawValue(mode), {}, always, [this, mode] { mSettings.setThemeMode(mode); });
        choice->setCheckable(true);
        // updateTheme() reads the mode back from this number to find the action that matches the
        // settings.
        choice->setData(int(mode));
        mThemeGroup->addAction(choice);
    }
}

void AppMenuBar::fillRange(QMenu& menu)
{
    addItem(menu, u"Select All Hands"_s, {keys(MenuShortcut::selectAllHands)}, withSpot,
            [this] { mBus.post(Command::selectAll); });
    addItem(menu, u"Clear Range"_s, {keys(MenuShortcut::clearRange)}, withSpot,
            [this] { mBus.post(Command::clearAll); });
    addItem(menu, u"Invert Range"_s, {keys(MenuShortcut::invertRange)}, withSpot,
            [this] { mBus.post(Command::invertRange); });
}

void AppMenuBar::fillWindow(QMenu& menu)
{
    // The window items act on the active window, whichever it is.
    addItem(menu, u"Minimize"_s, {QKeySequence(Qt::CTRL | Qt::Key_M)}, always, [] {
        // Null while no window of the program is active; the item then does nothing.
        if (QWidget* window = QApplication::activeWindow())
            window->showMinimized();
    });
    addItem(menu, u"Zoom"_s, {}, always, [] {
        QWidget* window = QApplication::activeWindow();
        if (!window)
            return;
        // A toggle: a maximized window returns to its normal size, any other is maximized.
        if (window->isMaximized())
            window->showNormal();
        else
            window->showMaximized();
    });
    menu.addSeparator();
    // Close tab is not in this list because fillFile() places it in the File menu.
    for (TabMenu::Item item : {TabMenu::Item::showHome, TabMenu::Item::previousTab, TabMenu::Item::nextTab})
        addItem(
            menu, TabMenu::title(item), tabKeys(item),
            [item](const MenuAvailability& a) { return TabMenu::isEnabled(item, a); },
            [this, item] { TabMenu::post(item, mBus); });
    // The settings window, held back like Settings… while the first-launch sheet is up.
    menu.addSeparator();
    // It opens the same window as the settings item in Edit but lists no keys: Qt treats one
    // sequence on two enabled actions as ambiguous and triggers neither.
    addItem(menu, SettingsWindowCommands::windowTitle(), {}, SettingsWindowCommands::isEnabled, [this] {
        if (mHooks.openSettings)
            mHooks.openSettings();
    });
}

void AppMenuBar::fillHelp(QMenu& menu)
{
    for (HelpMenu::Item item : HelpMenu::shownItems) {
        if (item == HelpMenu::Item::divider) {
            menu.addSeparator();
            continue;
        }
        addItem(
            menu, HelpMenu::title(item), keysOf(HelpMenu::shortcut(item)),
            [item](const MenuAvailability& a) { return HelpMenu::isEnabled(item, a); },
            [this, item] {
                // Put together at each trigger, so the hooks and tabs are those of that moment.
                const HelpMenu::Actions actions{mHooks.addresses, mHooks.checkForUpdates, mHooks.openUrl};
                HelpMenu::perform(item, actions, mState.tabs(), mBus);
            });
    }
    menu.addSeparator();
    addItem(menu, u"About Corvane"_s, {}, unlessWelcome, [this] {
        if (mHooks.showAbout)
            mHooks.showAbout();
    });
}

void AppMenuBar::updateEnablement()
{
    const MenuAvailability current = availability();
    // While held, even an item with the always rule, such as Quit, is disabled, and its shortcut
    // stops working with it.
    for (const auto& [action, rule] : mRules)
        action->setEnabled(!mHeld && rule(current));
}

void AppMenuBar::updateUndoTitles()
{
    // Without an undo object the plain words are used.
    mUndoItem->setText(menuText(mUndo ? mUndo->undoTitle() : u"Undo"_s));
    mRedoItem->setText(menuText(mUndo ? mUndo->redoTitle() : u"Redo"_s));
}

void AppMenuBar::updateBlockChecks()
{
    if (!mBlocks)
        return;
    // Runs at start and after each visibility change, so the checks also follow blocks shown or
    // hidden from elsewhere.
    for (const auto& [action, key] : mBlockItems)
        action->setChecked(mBlocks->isVisible(key));
}

void AppMenuBar::updateTheme()
{
    // setChecked() does not emit triggered, so following a theme change does not write the setting
    // again.
    for (QAction* choice : mThemeGroup->actions())
        choice->setChecked(ThemeMode(choice->data().toInt()) == mSettings.themeMode());
}

} // namespace corvane
