#pragma once

#include "Corvane/app/menu/MenuItems.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane {

class CommandBus;
class MenuBlocks;
class MenuTabs;
class ShellMenuState;

// What the File, Help, Tab and Panel menu items do. Most post a command; the rest reach the tabs,
// the blocks or the outside world through what they are handed.

namespace FileMenu {

// New Spot and New Spot in New Tab open a draft through the state's tabs (nothing without tabs);
// Import Range goes through importRangeFromHome while Home is in front; the others post.
void perform(Item item, const ShellMenuState& state, CommandBus& bus);

} // namespace FileMenu

namespace HelpMenu {

struct Actions {
    Addresses addresses;
    // Asks the update checker to check now; the menu does not wait for it.
    std::function<void()> checkForUpdates;
    // Hands a link to the desktop (the browser, the mail program).
    std::function<void(const QUrl&)> openUrl;
};

// The address as a web link the Help menu may open: https with a host, nothing otherwise.
std::optional<QUrl> webLink(QStringView address);
// The feedback mail as a mailto link; nothing without an address or when the address does not
// make a mailto link.
std::optional<QUrl> feedbackLink(QStringView address, QStringView versionLabel, QStringView systemLine);

// Take the Tour needs tabs (nothing happens without them) and posts them with takeTheTour.
void perform(Item item, const Actions& actions, MenuTabs* tabs, CommandBus& bus);

} // namespace HelpMenu

namespace TabMenu {

void post(Item item, CommandBus& bus);

} // namespace TabMenu

namespace PanelMenu {

// Customize Panel… posts customizePanel and Reset Layout resets the blocks; block toggles and
// dividers do nothing here.
void perform(const Item& item, CommandBus& bus, MenuBlocks* blocks);

} // namespace PanelMenu

// Import Range with Home in front: opens a new draft and holds importRange for it until its
// workspace listens, so the command reaches the workspace that was opened for it. Answers false,
// doing nothing, while a spot is in front or when no draft could be made.
bool importRangeFromHome(MenuTabs& tabs, CommandBus& bus);

} // namespace corvane
