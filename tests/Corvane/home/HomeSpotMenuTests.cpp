/*
 * These tests check a spot's context menu on the start page, first as plain data and then by its
 * effects. A menu is built for a spot id from the page and the store, flattened to text to compare
 * its layout, or searched by title so that one item can be run. Running an item changes the page's
 * state, the spot's folder, or the list of owner calls that the fixture records. The store has to
 * be refreshed before a menu is built, and events have to settle after an item has run, or the
 * checks would see old state.
 */
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/home/HomeSpotMenu.h"
#include "tests/Corvane/home/StartPageTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace homespotmenutests {

using Item = HomeSpotMenu::Item;

// The menu as one line per item: "—" for a divider, "!" after a destructive title, a submenu
// as its title and its entries, "✓" after the current folder.
QStringList shape(const std::vector<Item>& items)
{
    QStringList lines;
    for (const Item& item : items) {
        if (item.kind == Item::Kind::divider) {
            lines.push_back(u"—"_s);
            continue;
        }
        // The mark is added to the printed line alone. An item titled "Delete…" prints as
        // "Delete…!", while find still needs "Delete…".
        QString line = item.title + (item.destructive ? u"!"_s : QString());
        if (item.kind == Item::Kind::submenu) {
            QStringList entries;
            for (const Item& child : item.children)
                entries.push_back(child.title + (child.isCurrent ? u"✓"_s : QString()));
            line += u" ▸ "_s + entries.join(u'|');
        }
        lines.push_back(line);
    }
    return lines;
}

// Searches depth first and returns the first match, so a folder inside a submenu is found by its
// bare name. The pointer leads into the vector passed in, which must stay alive and unchanged
// while it is used. No match gives null.
const Item* find(const std::vector<Item>& items, const QString& title)
{
    for (const Item& item : items) {
        if (item.title == title)
            return &item;
        if (const Item* inside = find(item.children, title))
            return inside;
    }
    return nullptr;
}

class HomeSpotMenuTest : public startpagetest::StartPageFixture {
protected:
    // Builds the controller on first use and returns the same one afterwards, so selection and
    // rename state carry over between steps of one test. TearDown drops it, so the next test
    // starts with a new page.
    StartPageController& page()
    {
        if (!controller) {
            controller = std::make_unique<StartPageController>(services());
            controller->shown();
            settle();
        }
        return *controller;
    }
    void TearDown() override
    {
        // The controller was built from the fixture's services, so it has to go before the base
        // class tears down.
        controller.reset();
        StartPageFixture::TearDown();
    }

    std::vector<Item> menuOf(const std::shared_ptr<SpotModel>& spot, bool isListRow = true)
    {
        // Spots and folders a test has just stored reach the menu through this refresh.
        store->refresh();
        return HomeSpotMenu::items(page(), {spot->id(), isListRow, false});
    }
    // Builds a new menu and runs the item with this title. A missing title fails the test, but the
    // assertion returns from this helper alone, so the test body carries on.
    void choose(const std::shared_ptr<SpotModel>& spot, const QString& title, bool isListRow = true)
    {
        // The vector is kept in a local because the found item points into it until run has
        // finished.
        const std::vector<Item> items = menuOf(spot, isListRow);
        const Item* item = find(items, title);
        ASSERT_NE(item, nullptr) << title.toStdString();
        HomeSpotMenu::run(*item, page(), {spot->id(), isListRow, false});
        settle();
    }

    std::unique_ptr<StartPageController> controller;
};

TEST_F(HomeSpotMenuTest, TheItemsFollowTheEntryTheDraftAndTheFolders)
{
    const QStringList head{u"Open"_s, u"Open in New Tab"_s, u"—"_s, u"Select"_s, u"—"_s, u"Rename…"_s, u"Duplicate"_s};
    const QStringList tail{u"—"_s, u"Delete…!"_s};
    auto saved = storedSpot("Saved");
    auto draft = storedSpotAt("Draft", std::chrono::system_clock::now(), true);
    EXPECT_EQ(shape(menuOf(saved, false)), head + tail);
    // A draft gets the short menu even as a list row, the same one a saved spot gets as a card.
    EXPECT_EQ(shape(menuOf(draft, true)), head + tail);
    const QStringList noFolders = head + QStringList{u"Tags…"_s, u"—"_s, u"New Folder…"_s} + tail;
    // Without folders there is no "Move to" submenu, and an unfiled spot has nothing to be removed
    // from.
    EXPECT_EQ(shape(menuOf(saved, true)), noFolders);

    folderWith("A", {});
    folderWith("B", {saved});
    // The ampersand has to come through unescaped in the item's title, although Qt menu text
    // treats it as a shortcut mark.
    folderWith("R&D", {});
    const QStringList filed =
        head + QStringList{u"Tags…"_s, u"—"_s, u"Move to ▸ A|B✓|R&D"_s, u"New Folder…"_s, u"Remove from folder"_s} +
        tail;
    EXPECT_EQ(shape(menuOf(saved, true)), filed);
    // A card offers no folder items even for a filed spot.
    EXPECT_EQ(shape(menuOf(saved, false)), head + tail);
}

TEST_F(HomeSpotMenuTest, WithASelectionItOffersToDeleteItAndInSelectionModeNothing)
{
    std::vector<std::shared_ptr<SpotModel>> spots;
    for (const char* name : {"One", "Two", "Three", "Four"})
        spots.push_back(storedSpot(name));
    store->refresh();
    // Control-clicks build up a selection of three; the fourth spot, whose menu is opened, stays
    // outside it.
    for (int i = 0; i < 3; ++i)
        page().handleEntryClick(spots[i]->id(), true, Qt::ControlModifier);
    const std::vector<Item> items = menuOf(spots[3]);
    EXPECT_EQ(shape(items)[3], u"Select"_s);
    // Index 4 is the divider after "Select" in a menu without a selection; here the delete item
    // stands in that place.
    EXPECT_EQ(shape(items)[4], u"Delete Selected (3)…!"_s);

    choose(spots[3], u"Delete Selected (3)…"_s);
    // The owner must receive the ids in the order of the store's recents, not in the order they
    // were clicked.
    std::vector<Uuid> inStoreOrder;
    for (const auto& spot : store->recents())
        if (spot != spots[3])
            inStoreOrder.push_back(spot->id());
    EXPECT_EQ(calls.names, std::vector<std::string>{"onDeleteSpots"});
    EXPECT_EQ(calls.spots, inStoreOrder);
    EXPECT_EQ(store->recents().size(), 4u);

    choose(spots[3], u"Select"_s);
    // Deleting was merely reported, so the three spots are still selected and the fourth joins
    // them. It also becomes the anchor for a later range.
    EXPECT_EQ(page().state().selection.ids.size(), 4u);
    EXPECT_EQ(page().state().selection.anchor, spots[3]->id());
    EXPECT_EQ(shape(menuOf(spots[3]))[3], u"Deselect"_s);

    page().enterSelectionMode();
    EXPECT_TRUE(menuOf(spots[0]).empty());
}

TEST_F(HomeSpotMenuTest, EachItemCallsItsOwnerOnceAndDeletesNothing)
{
    auto spot = storedSpot("River");
    const struct {
        QString title;
        std::string call;
    } cases[] = {{u"Open"_s, "onOpenSpot"},
                 {u"Open in New Tab"_s, "onOpenSpotNewTab"},
                 {u"Duplicate"_s, "onDuplicateSpot"},
                 {u"Delete…"_s, "onDeleteSpot"}};
    for (const auto& c : cases) {
        // The record is emptied for each case, so the comparison also catches a second call or one
        // left over from the case before.
        calls = {};
        choose(spot, c.title);
        EXPECT_EQ(calls.names, std::vector<std::string>{c.call}) << c.title.toStdString();
        EXPECT_NE(store->spotModel(spot->id()), nullptr);
    }

    choose(spot, u"Tags…"_s);
    EXPECT_EQ(page().state().tagEditing, (TagEditing{spot->id(), false}));
    choose(spot, u"New Folder…"_s);
    EXPECT_TRUE(page().state().creatingFolder);
    // The folder does not exist yet, so the page remembers which spot to file once it is created.
    EXPECT_EQ(page().state().pendingFolderSpotID, spot->id());
    EXPECT_FALSE(page().state().pendingSelectionMove);
}

TEST_F(HomeSpotMenuTest, MoveToFilesTheSpotAndAFolderGoneMeanwhileTakesNothing)
{
    auto spot = storedSpot("River");
    auto a = folderWith("A", {spot});
    auto b = folderWith("B", {});
    auto gone = folderWith("Gone", {});
    const std::vector<Item> items = menuOf(spot);
    ASSERT_NE(find(items, u"Gone"_s), nullptr);
    // The menu was built before the folder goes, like one left open meanwhile. Going through
    // choose would rebuild it and no longer find "Gone".
    HomeFolderActions::deleteFolder(gone->id(), *store);
    store->refresh();
    HomeSpotMenu::run(*find(items, u"Gone"_s), page(), {spot->id(), true, false});
    // A vanished target leaves the spot in A; it must not end up unfiled.
    EXPECT_EQ(spot->folderID(), a->id());

    choose(spot, u"B"_s);
    EXPECT_EQ(spot->folderID(), b->id());
    choose(spot, u"Remove from folder"_s);
    EXPECT_FALSE(spot->folderID());
}

TEST_F(HomeSpotMenuTest, RenameStartsFromTheStoredNameAndTheOwnerDecides)
{
    auto untitled = storedSpot("");
    auto river = storedSpot("River");
    store->refresh();
    // The spy has to listen before startRename, since the focus request comes later from the event
    // loop. The flag is therefore false at first and true after the signal.
    QSignalSpy focus(&page(), &StartPageController::renameFocusRequested);
    page().startRename(*untitled);
    EXPECT_EQ(page().state().renameDraft, u"Untitled"_s);
    EXPECT_FALSE(page().state().renameFocused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus.count() == 1; }));
    EXPECT_TRUE(page().state().renameFocused);

    const struct {
        QString typed;
        bool accepted;
        QString reason;
    } cases[] = {{u"  "_s, false, u"Enter a name."_s}, {u"RIVER"_s, false, u"That name is taken."_s}};
    // A refused name keeps the field open with its failure flag set, and the next edit clears the
    // flag. "RIVER" clashes with "River", so case does not make a name free.
    for (const auto& c : cases) {
        page().setRenameDraft(c.typed);
        EXPECT_EQ(page().commitRename(), c.accepted);
        EXPECT_TRUE(page().state().renameFailed);
        EXPECT_EQ(MacTextField::nameProblem(page().state().renameDraft), c.reason);
        page().setRenameDraft(c.typed + u"x"_s);
        EXPECT_FALSE(page().state().renameFailed);
    }
    page().setRenameDraft(u"  Turn probe "_s);
    EXPECT_TRUE(page().commitRename());
    // The owner gets the text exactly as typed; the spaces are gone by the time the name is
    // stored.
    EXPECT_EQ(calls.renames.back(), u"  Turn probe "_s);
    EXPECT_EQ(untitled->name(), "Turn probe");
    EXPECT_FALSE(page().state().renamingID);

    page().startRename(*river);
    page().setRenameDraft(u"Changed"_s);
    page().cancelRename();
    EXPECT_FALSE(page().state().renamingID);
    EXPECT_EQ(river->name(), "River");
    page().startRename(*river);
    // The draft comes from the stored name again, so the cancelled "Changed" has left no trace.
    EXPECT_EQ(page().state().renameDraft, u"River"_s);
    // Rename… on another spot moves the field there, unwritten.
    page().startRename(*untitled);
    EXPECT_EQ(page().state().renamingID, untitled->id());
    EXPECT_EQ(river->name(), "River");
}

} // namespace homespotmenutests
