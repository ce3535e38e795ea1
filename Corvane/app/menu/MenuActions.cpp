/*
 * Turns a chosen menu item into its effect. Most cases post a command on the bus; the rest call
 * the tabs, the blocks or a callback they are handed. Those may be null or unset, and the item
 * then does nothing, except that Import Range falls back to a plain post. Links are built as
 * optionals first, so the opener is called only with a URL that passed the checks.
 */
#include "Corvane/app/menu/MenuActions.h"

#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/MenuServices.h"
#include "Corvane/app/menu/ShellMenuState.h"

using namespace Qt::StringLiterals;

namespace corvane {

namespace FileMenu {

void perform(Item item, const ShellMenuState& state, CommandBus& bus)
{
    MenuTabs* tabs = state.tabs();
    switch (item) {
    case Item::newSpot:
    case Item::newSpotInNewTab:
        if (tabs)
            tabs->newSpot();
        return;
    case Item::newHand: bus.post(Command::newHandEntry); return;
    case Item::open: bus.post(Command::openCommand); return;
    case Item::rangeLibrary: bus.post(Command::showRangeLibrary); return;
    case Item::importRange:
        // A true answer means the command is already held for a new draft, so posting here as well
        // would send it twice. Missing tabs, a spot in front or a failed draft all end in the
        // plain post.
        if (!tabs || !importRangeFromHome(*tabs, bus))
            bus.post(Command::importRange);
        return;
    case Item::exportRange: bus.post(Command::exportRange); return;
    case Item::importHandHistory: bus.post(Command::importHandHistory); return;
    case Item::divider: return;
    }
}

} // namespace FileMenu

namespace HelpMenu {

namespace {

void open(const Actions& actions, const std::optional<QUrl>& link)
{
    if (link && actions.openUrl)
        actions.openUrl(*link);
}

} // namespace

std::optional<QUrl> webLink(QStringView address)
{
    // Strict mode makes a malformed address invalid where Qt would otherwise repair it. QUrl
    // lower-cases the scheme, so an upper-case HTTPS passes too.
    const QUrl url(address.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"https"_s || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QUrl> feedbackLink(QStringView address, QStringView versionLabel, QStringView systemLine)
{
    // A blank address would still make a valid mailto link, only without a recipient, so it is
    // turned away before the link is built.
    if (address.trimmed().isEmpty())
        return std::nullopt;
    const QUrl url(feedbackMailURL(address, versionLabel, systemLine), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"mailto"_s)
        return std::nullopt;
    return url;
}

void perform(Item item, const Actions& actions, MenuTabs* tabs, CommandBus& bus)
{
    switch (item) {
    case Item::help: open(actions, webLink(actions.addresses.helpPage)); return;
    case Item::takeTheTour:
        if (tabs)
            bus.postTakeTheTour(tabs);
        return;
    case Item::shortcuts: bus.post(Command::showShortcuts); return;
    case Item::sendFeedback:
        open(actions,
             feedbackLink(actions.addresses.feedbackMail, AppVersionLabel::current().text(), currentSystemLine()));
        return;
    case Item::onX: open(actions, webLink(actions.addresses.xPage)); return;
    case Item::onReddit: open(actions, webLink(actions.addresses.redditCommunity)); return;
    case Item::checkForUpdates:
        if (actions.checkForUpdates)
            actions.checkForUpdates();
        return;
    case Item::divider: return;
    }
}

} // namespace HelpMenu

namespace TabMenu {

void post(Item item, CommandBus& bus)
{
    bus.post(command(item));
}

} // namespace TabMenu

namespace PanelMenu {

void perform(const Item& item, CommandBus& bus, MenuBlocks* blocks)
{
    switch (item.kind) {
    case Item::Kind::customize: bus.post(Command::customizePanel); return;
    case Item::Kind::reset:
        if (blocks)
            blocks->resetLayout();
        return;
    case Item::Kind::block:
    case Item::Kind::divider: return;
    }
}

} // namespace PanelMenu

bool importRangeFromHome(MenuTabs& tabs, CommandBus& bus)
{
    // Asked before newSpot, so that refusing leaves no stray draft behind.
    if (tabs.hasActiveSpot())
        return false;
    const std::optional<Uuid> draft = tabs.newSpot();
    if (!draft)
        return false;
    bus.postWhenListening(*draft, Command::importRange);
    return true;
}

} // namespace corvane
