#pragma once

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/MenuAvailability.h"
#include "Corvane/app/menu/MenuShortcut.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace corvane {

// A menu item's text showing the title as it is: Qt reads "&" in a menu text as a mnemonic.
QString menuText(QString title);

// The texts and shortcuts of the File menu's own items; the menu bar places and wires them.
namespace FileMenu {

enum class Item : std::uint8_t {
    newSpot,
    newSpotInNewTab,
    newHand,
    open,
    rangeLibrary,
    importRange,
    exportRange,
    importHandHistory,
    divider,
};

// The items in the order the menu shows them.
constexpr std::array<Item, 10> shownItems{
    Item::newSpot, Item::newSpotInNewTab, Item::newHand,     Item::open,    Item::rangeLibrary,
    Item::divider, Item::importRange,     Item::exportRange, Item::divider, Item::importHandHistory,
};

QString title(Item item);
std::optional<KeyboardShortcut> shortcut(Item item);
// Nothing while the first-launch sheet is up; Export Range only with a spot in front.
bool isEnabled(Item item, const MenuAvailability& availability);

} // namespace FileMenu

namespace HelpMenu {

enum class Item : std::uint8_t {
    help,
    takeTheTour,
    shortcuts,
    sendFeedback,
    onX,
    onReddit,
    checkForUpdates,
    divider,
};

constexpr std::array<Item, 9> shownItems{
    Item::help, Item::takeTheTour, Item::shortcuts, Item::divider,         Item::sendFeedback,
    Item::onX,  Item::onReddit,    Item::divider,   Item::checkForUpdates,
};

QString title(Item item);
std::optional<KeyboardShortcut> shortcut(Item item);
// Every item, unless the first-launch sheet is up.
bool isEnabled(Item item, const MenuAvailability& availability);

// The addresses the Help menu opens; the build chooses them.
struct Addresses {
    QString helpPage;
    QString xPage;
    QString redditCommunity;
    QString feedbackMail;

    static const Addresses& standard();
};

// The operating-system line of the feedback mail: the version string trimmed, a leading
// "Version " removed, "(Build " written "(", then put after the prefix.
QString systemLine(QStringView versionString, QStringView prefix);

// The line of the running system, read once.
const QString& currentSystemLine();

// "mailto:<address>?subject=…&body=…", subject and body percent-encoded: two empty lines,
// then the version label and the system line, joined by CR LF.
QString feedbackMailURL(QStringView address, QStringView versionLabel, QStringView systemLine);

} // namespace HelpMenu

// The tab commands of the Window and File menus.
namespace TabMenu {

enum class Item : std::uint8_t { showHome, previousTab, nextTab, closeTab };

constexpr std::array<Item, 4> allItems{Item::showHome, Item::previousTab, Item::nextTab, Item::closeTab};

QString title(Item item);
// The MenuShortcut entry of the same name.
MenuShortcut shortcut(Item item);
// The command the item posts: showHome, showPreviousTab, showNextTab, closeTab.
Command command(Item item);
// The command's name: "showHome", "showPreviousTab", "showNextTab", "closeTab".
QString notificationName(Item item);
// Show Home with a spot in front, the two steps with any spot tab open, Close Tab with a spot in
// front of an active main window without a sheet; none while the first-launch sheet is up.
bool isEnabled(Item item, const MenuAvailability& availability);

} // namespace TabMenu

// The items that open the settings window: "Settings…" (Command-comma) in the Edit menu and
// "Corvane Settings" in the Window menu. Both are held back while the first-launch sheet is up,
// so the window cannot be opened from either menu then.
namespace SettingsWindowCommands {

QString settingsTitle();
QString windowTitle();
bool isEnabled(const MenuAvailability& availability);

} // namespace SettingsWindowCommands

// The workspace panel menu: a toggle per block, then Customize Panel… and Reset Layout.
namespace PanelMenu {

struct Item {
    enum class Kind : std::uint8_t { block, divider, customize, reset };

    Kind kind = Kind::divider;
    QString blockKey; // for block items only

    static Item block(QString key) { return Item{Kind::block, std::move(key)}; }

    bool operator==(const Item&) const = default;
};

// A block's label in the block catalogue, or nothing when the catalogue has none.
using BlockLabelLookup = std::function<std::optional<QString>(const QString& blockKey)>;

// A block item shows its label, or its key when the catalogue has no label; a divider has no title.
QString title(const Item& item, const BlockLabelLookup& blockLabel);

// A toggle per block key, a divider, Customize Panel… and Reset Layout.
QList<Item> shownItems(const QList<QString>& blockKeys);

// Every item but the divider, unless the first-launch sheet is up.
bool isEnabled(const Item& item, const MenuAvailability& availability);

} // namespace PanelMenu

} // namespace corvane
