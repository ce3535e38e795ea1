/*
 * Answers what each menu item is called, which keys it has and whether it is enabled, and builds
 * the text of the feedback mail. The switches name every enumerator and have no default, so a
 * compiler can warn when one is added; cases with nothing of their own break to the return below.
 * Enablement depends only on the item and the MenuAvailability passed in, so an answer is as fresh
 * as that record. Some shortcuts come from the MenuShortcut table, the others are written out
 * here.
 */
#include "Corvane/app/menu/MenuItems.h"

#include <QByteArray>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace corvane {

// Doubles each ampersand, which Qt then draws as one: "Q&A" becomes "Q&&A". Apply it once only,
// since a second pass would double them again.
QString menuText(QString title)
{
    return title.replace(u'&', u"&&"_s);
}

namespace FileMenu {

QString title(Item item)
{
    switch (item) {
    case Item::newSpot: return u"New Spot"_s;
    case Item::newSpotInNewTab: return u"New Spot in New Tab"_s;
    case Item::newHand: return u"New Hand\u2026"_s;
    case Item::open: return u"Open\u2026"_s;
    case Item::rangeLibrary: return u"Range Library\u2026"_s;
    case Item::importRange: return u"Import Range\u2026"_s;
    case Item::exportRange: return u"Export Range\u2026"_s;
    case Item::importHandHistory: return u"Import Hand History\u2026"_s;
    case Item::divider: break;
    }
    return {};
}

std::optional<KeyboardShortcut> shortcut(Item item)
{
    switch (item) {
    case Item::newSpot: return KeyboardShortcut{U'n', Qt::ControlModifier};
    case Item::newSpotInNewTab: return KeyboardShortcut{U't', Qt::ControlModifier};
    // The key stays lower case and Shift goes into the modifiers, so this differs from New Spot by
    // its modifiers alone.
    case Item::newHand: return KeyboardShortcut{U'n', Qt::ControlModifier | Qt::ShiftModifier};
    case Item::open: return KeyboardShortcut{U'o', Qt::ControlModifier};
    case Item::importRange: return KeyboardShortcut{U'i', Qt::ControlModifier | Qt::ShiftModifier};
    case Item::exportRange: return keyboardShortcut(MenuShortcut::exportRange);
    case Item::rangeLibrary:
    case Item::importHandHistory:
    case Item::divider: break;
    }
    return std::nullopt;
}

bool isEnabled(Item item, const MenuAvailability& availability)
{
    if (availability.welcomeInFront || item == Item::divider)
        return false;
    // Export Range needs a spot in front and every other item passes: with Home in front, Export
    // Range gives false and Open gives true.
    return item != Item::exportRange || availability.spotInFront;
}

} // namespace FileMenu

namespace HelpMenu {

QString title(Item item)
{
    switch (item) {
    case Item::help: return u"Corvane Help"_s;
    case Item::takeTheTour: return u"Take the Tour"_s;
    case Item::shortcuts: return u"Shortcuts"_s;
    case Item::sendFeedback: return u"Send Feedback\u2026"_s;
    case Item::onX: return u"Corvane on X"_s;
    case Item::onReddit: return u"Corvane on Reddit"_s;
    case Item::checkForUpdates: return u"Check for Updates\u2026"_s;
    case Item::divider: break;
    }
    return {};
}

std::optional<KeyboardShortcut> shortcut(Item item)
{
    if (item == Item::shortcuts)
        return keyboardShortcut(MenuShortcut::shortcuts);
    return std::nullopt;
}

bool isEnabled(Item item, const MenuAvailability& availability)
{
    return !availability.welcomeInFront && item != Item::divider;
}

const Addresses& Addresses::standard()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values follow the member order of Addresses; as all are strings, reordering the
    // members would swap them without a compile error.
    static const Addresses addresses{
        QString::fromUtf8(CORVANE_HELP_URL),
        QString::fromUtf8(CORVANE_X_URL),
        QString::fromUtf8(CORVANE_REDDIT_URL),
        QString::fromUtf8(CORVANE_FEEDBACK_ADDRESS),
    };
    return addresses;
}

QString systemLine(QStringView versionString, QStringView prefix)
{
    QString line = versionString.trimmed().toString();
    // Trimming comes first because a leading blank would hide the prefix. The 8 characters are
    // "Version " with its space, so "Version 12.3 (Build 45)" becomes "12.3 (45)".
    if (line.startsWith(u"Version "_s))
        line.remove(0, 8);
    line.replace(u"(Build "_s, u"("_s);
    return prefix.toString() + line;
}

const QString& currentSystemLine()
{
    // The product name already names the system ("Debian GNU/Linux 12 (bookworm)").
    static const QString line = systemLine(QSysInfo::prettyProductName(), {});
    return line;
}

QString feedbackMailURL(QStringView address, QStringView versionLabel, QStringView systemLine)
{
    // Everything but letters, digits and "-._~" is escaped, so "&" or "=" in the label stay text.
    const auto encoded = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // The two empty strings put two line breaks ahead of the version label, leaving room to write
    // above it. Once encoded, each break reads %0D%0A.
    const QString body =
        QStringList{QString(), QString(), versionLabel.toString(), systemLine.toString()}.join(u"\r\n"_s);
    // The address goes in as it is; feedbackLink parses the whole result strictly and gives no
    // link when that fails.
    return u"mailto:"_s + address.toString() + u"?subject="_s + encoded(u"Corvane feedback"_s) + u"&body="_s +
           encoded(body);
}

} // namespace HelpMenu

namespace SettingsWindowCommands {

QString settingsTitle()
{
    return u"Settings\u2026"_s;
}

QString windowTitle()
{
    return u"Corvane Settings"_s;
}

bool isEnabled(const MenuAvailability& availability)
{
    return !availability.welcomeInFront;
}

} // namespace SettingsWindowCommands

namespace TabMenu {

QString title(Item item)
{
    switch (item) {
    case Item::showHome: return u"Show Home"_s;
    case Item::previousTab: return u"Show Previous Tab"_s;
    case Item::nextTab: return u"Show Next Tab"_s;
    case Item::closeTab: return u"Close Tab"_s;
    }
    return {};
}

MenuShortcut shortcut(Item item)
{
    switch (item) {
    case Item::showHome: return MenuShortcut::showHome;
    case Item::previousTab: return MenuShortcut::previousTab;
    case Item::nextTab: return MenuShortcut::nextTab;
    case Item::closeTab: break;
    }
    // Close Tab arrives here through its break.
    return MenuShortcut::closeTab;
}

Command command(Item item)
{
    switch (item) {
    case Item::showHome: return Command::showHome;
    case Item::previousTab: return Command::showPreviousTab;
    case Item::nextTab: return Command::showNextTab;
    case Item::closeTab: break;
    }
    return Command::closeTab;
}

QString notificationName(Item item)
{
    // Derived from command, so the name and the posted command cannot drift apart.
    return commandName(command(item));
}

bool isEnabled(Item item, const MenuAvailability& availability)
{
    if (availability.welcomeInFront)
        return false;
    switch (item) {
    case Item::showHome: return availability.spotInFront;
    case Item::previousTab:
    // The steps go by the number of spot tabs, not by what is in front: with Home in front and one
    // spot tab open they are enabled, while Show Home and Close Tab are not.
    case Item::nextTab: return availability.spotTabs > 0;
    case Item::closeTab: break;
    }
    return availability.spotInFront && availability.tabsWindowInFront;
}

} // namespace TabMenu

namespace PanelMenu {

QString title(const Item& item, const BlockLabelLookup& blockLabel)
{
    switch (item.kind) {
    case Item::Kind::block:
        // The key is used when no lookup was given, as calling an empty std::function throws, or
        // when the lookup has no label. A label that is present but empty is still returned.
        if (blockLabel)
            if (auto label = blockLabel(item.blockKey))
                return *label;
        return item.blockKey;
    case Item::Kind::customize: return u"Customize Panel\u2026"_s;
    case Item::Kind::reset: return u"Reset Layout"_s;
    case Item::Kind::divider: break;
    }
    return {};
}

QList<Item> shownItems(const QList<QString>& blockKeys)
{
    QList<Item> items;
    for (const QString& key : blockKeys)
        items.append(Item::block(key));
    // These three follow even when there are no block keys, and the divider then comes first. Two
    // keys give five items, in the order of the keys.
    items.append({Item{Item::Kind::divider, {}}, Item{Item::Kind::customize, {}}, Item{Item::Kind::reset, {}}});
    return items;
}

bool isEnabled(const Item& item, const MenuAvailability& availability)
{
    return !availability.welcomeInFront && item.kind != Item::Kind::divider;
}

} // namespace PanelMenu

} // namespace corvane
