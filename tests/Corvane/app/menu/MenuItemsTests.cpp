/*
 * Pins the texts and shortcuts of the File, Help, Tab and Panel menus and the wording of the
 * feedback mail. Everything here is a plain function from an item or a string to a value, so no
 * window, bus or fixture is needed. Most tests walk a table of cases, and SCOPED_TRACE names the
 * failing row. A changed title or shortcut has to be changed in these tables too.
 */
#include "Corvane/app/menu/MenuItems.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Turns a missing shortcut into an empty string, so a table row can write {} for "none" and be
// compared like the others.
QString shortcutText(const std::optional<KeyboardShortcut>& shortcut)
{
    return shortcut ? displayText(*shortcut) : QString();
}

} // namespace

TEST(FileMenu, TitlesAndShortcuts)
{
    struct Case {
        FileMenu::Item item;
        QString title;
        QString shortcut;
    };
    // A divider has neither title nor shortcut, but both functions must still accept it.
    const Case cases[] = {
        {FileMenu::Item::newSpot, u"New Spot"_s, u"Ctrl+N"_s},
        {FileMenu::Item::newSpotInNewTab, u"New Spot in New Tab"_s, u"Ctrl+T"_s},
        {FileMenu::Item::newHand, u"New Hand\u2026"_s, u"Ctrl+Shift+N"_s},
        {FileMenu::Item::open, u"Open\u2026"_s, u"Ctrl+O"_s},
        {FileMenu::Item::rangeLibrary, u"Range Library\u2026"_s, {}},
        {FileMenu::Item::importRange, u"Import Range\u2026"_s, u"Ctrl+Shift+I"_s},
        {FileMenu::Item::exportRange, u"Export Range\u2026"_s, u"Ctrl+Shift+E"_s},
        {FileMenu::Item::importHandHistory, u"Import Hand History\u2026"_s, {}},
        {FileMenu::Item::divider, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(FileMenu::title(c.item), c.title);
        EXPECT_EQ(shortcutText(FileMenu::shortcut(c.item)), c.shortcut);
    }
}

TEST(HelpMenu, TitlesAndTheOneShortcut)
{
    struct Case {
        HelpMenu::Item item;
        QString title;
        QString shortcut;
    };
    const Case cases[] = {
        {HelpMenu::Item::help, u"Corvane Help"_s, {}},
        {HelpMenu::Item::takeTheTour, u"Take the Tour"_s, {}},
        {HelpMenu::Item::shortcuts, u"Shortcuts"_s, u"Ctrl+/"_s},
        {HelpMenu::Item::sendFeedback, u"Send Feedback\u2026"_s, {}},
        {HelpMenu::Item::onX, u"Corvane on X"_s, {}},
        {HelpMenu::Item::onReddit, u"Corvane on Reddit"_s, {}},
        {HelpMenu::Item::checkForUpdates, u"Check for Updates\u2026"_s, {}},
        {HelpMenu::Item::divider, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(HelpMenu::title(c.item), c.title);
        EXPECT_EQ(shortcutText(HelpMenu::shortcut(c.item)), c.shortcut);
    }
}

TEST(TabMenu, TitlesShortcutsAndNotifications)
{
    struct Case {
        TabMenu::Item item;
        QString title;
        QString shortcut;
        QString notification;
    };
    const Case cases[] = {
        {TabMenu::Item::showHome, u"Show Home"_s, u"Ctrl+Shift+H"_s, u"showHome"_s},
        {TabMenu::Item::previousTab, u"Show Previous Tab"_s, u"Ctrl+Alt+Left"_s, u"showPreviousTab"_s},
        {TabMenu::Item::nextTab, u"Show Next Tab"_s, u"Ctrl+Alt+Right"_s, u"showNextTab"_s},
        {TabMenu::Item::closeTab, u"Close Tab"_s, u"Ctrl+W"_s, u"closeTab"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(TabMenu::title(c.item), c.title);
        // Unlike the File and Help menus, shortcut() gives no optional here: each tab item names a
        // shortcut entry, which keyboardShortcut() turns into keys.
        EXPECT_EQ(displayText(keyboardShortcut(TabMenu::shortcut(c.item))), c.shortcut);
        // Compared as literal strings, so renaming an enum value cannot silently change the name.
        EXPECT_EQ(TabMenu::notificationName(c.item), c.notification);
    }
}

TEST(PanelMenu, BlockItemsShowTheirLabelOrElseTheirKey)
{
    // Knows a single key. The nullopt for others makes title() fall back to the key itself, as
    // "notesBlock" shows.
    const PanelMenu::BlockLabelLookup labels = [](const QString& key) -> std::optional<QString> {
        if (key == u"equity"_s)
            return u"Equity"_s;
        return std::nullopt;
    };
    EXPECT_EQ(PanelMenu::title(PanelMenu::Item::block(u"equity"_s), labels), u"Equity"_s);
    EXPECT_EQ(PanelMenu::title(PanelMenu::Item::block(u"notesBlock"_s), labels), u"notesBlock"_s);
    // An empty lookup is allowed as well and gives the key, even for a block that has a label
    // elsewhere.
    EXPECT_EQ(PanelMenu::title(PanelMenu::Item::block(u"equity"_s), {}), u"equity"_s);
    EXPECT_EQ(PanelMenu::title({PanelMenu::Item::Kind::customize, {}}, labels), u"Customize Panel\u2026"_s);
    EXPECT_EQ(PanelMenu::title({PanelMenu::Item::Kind::reset, {}}, labels), u"Reset Layout"_s);
    EXPECT_EQ(PanelMenu::title({PanelMenu::Item::Kind::divider, {}}, labels), QString());

    EXPECT_EQ(PanelMenu::Item::block(u"equity"_s), PanelMenu::Item::block(u"equity"_s));
    // Both items are blocks, so the kind is equal and the key alone must make them differ.
    EXPECT_NE(PanelMenu::Item::block(u"equity"_s), PanelMenu::Item::block(u"filters"_s));
}

TEST(HelpMenu, SystemLineDropsTheVersionWordAndTheBuildWord)
{
    struct Case {
        QString versionString;
        QString prefix;
        QString expected;
    };
    // In the first row "Version " and "Build " drop out, leaving "14.5 (23F79)", and the prefix
    // goes in front. The second row shows that the outer white space is trimmed before the leading
    // word is looked for; otherwise the two spaces would hide it.
    const Case cases[] = {
        {u"Version 14.5 (Build 23F79)"_s, u"macOS "_s, u"macOS 14.5 (23F79)"_s},
        {u"  Version 14.5 (Build 23F79)\n"_s, u"macOS "_s, u"macOS 14.5 (23F79)"_s},
        // Only a leading "Version " goes; everything else but the outer white space stays.
        {u" Sonoma Version 14 "_s, u"macOS "_s, u"macOS Sonoma Version 14"_s},
        {u"Debian GNU/Linux 12 (bookworm)"_s, {}, u"Debian GNU/Linux 12 (bookworm)"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionString.toStdString());
        // An empty prefix adds nothing, so a name without those words comes back as it was.
        EXPECT_EQ(HelpMenu::systemLine(c.versionString, c.prefix), c.expected);
    }
}

TEST(HelpMenu, FeedbackMailIsPercentEncoded)
{
    // The breaks are CR LF pairs: two before the version line, one between it and the system line.
    // Spaces become %20 and not "+", which a mailto address would keep as a plus sign.
    EXPECT_EQ(
        HelpMenu::feedbackMailURL(u"feedback@corvane.app", u"Corvane 1.2 (34) \u00B7 Beta", u"macOS 14.5 (23F79)"),
        u"mailto:feedback@corvane.app?subject=Corvane%20feedback"
        "&body=%0D%0A%0D%0ACorvane%201.2%20%2834%29%20%C2%B7%20Beta%0D%0AmacOS%2014.5%20%2823F79%29"_s);

    // Characters that mean something in a mail address stay inside the body.
    const QString mail = HelpMenu::feedbackMailURL(u"a@b.c", u"x&cc=y?z", u"Linux-5.10_rc~1");
    // Left bare, "&cc=y" would start a new mail header field. Encoded, "x&cc=y?z" becomes
    // "x%26cc%3Dy%3Fz" and stays text. The characters "-", ".", "_" and "~" are unreserved in URLs
    // and remain as they are.
    EXPECT_TRUE(mail.endsWith(u"&body=%0D%0A%0D%0Ax%26cc%3Dy%3Fz%0D%0ALinux-5.10_rc~1"_s)) << mail.toStdString();
}
