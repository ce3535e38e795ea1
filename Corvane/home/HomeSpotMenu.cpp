/*
 * Turns a spot entry into a list of menu items and later carries out the one picked. items reads
 * the page's selection, the spot and its folder choices, and puts ids, titles and flags into the
 * result rather than pointers to models. run looks the spot up again by id and then, depending on
 * the action, calls an owner callback, asks the page, or changes the filing through the store.
 */
#include "Corvane/home/HomeSpotMenu.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/home/HomeFolderActions.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/FolderModel.h"
#include "CorvanePersistence/library/SpotModel.h"

using namespace Qt::StringLiterals;

namespace corvane::HomeSpotMenu {

namespace {

Item action(Action which, QString title, bool destructive = false)
{
    Item item;
    item.action = which;
    item.title = std::move(title);
    item.destructive = destructive;
    return item;
}

Item divider()
{
    Item item;
    item.kind = Item::Kind::divider;
    return item;
}

} // namespace

std::vector<Item> items(StartPageController& page, const Entry& entry)
{
    const HomeSelection::State& selection = page.state().selection;
    const std::shared_ptr<SpotModel> spot = page.listedSpot(entry.spotID);
    if (selection.inMode || !spot)
        return {};
    std::vector<Item> menu{
        action(Action::open, u"Open"_s), action(Action::openInNewTab, u"Open in New Tab"_s), divider(),
        action(Action::toggleSelection, selection.ids.contains(entry.spotID) ? u"Deselect"_s : u"Select"_s)};
    // Shown whenever something is selected, even if the clicked spot is not part of it; the count
    // is that of the whole selection.
    if (!selection.ids.empty())
        menu.push_back(action(Action::deleteSelected,
                              u"Delete Selected ("_s +
                                  NumberFormat::grouped(std::int64_t(selection.ids.size())).toQString() + u")…"_s,
                              true));
    menu.push_back(divider());
    menu.push_back(action(Action::rename, u"Rename…"_s));
    menu.push_back(action(Action::duplicate, u"Duplicate"_s));
    if (entry.isListRow && !spot->isDraft())
        menu.push_back(action(Action::tags, u"Tags…"_s));

    const HomeFolderActions::MenuModel folders =
        HomeFolderActions::menuModel(*spot, entry.isListRow, page.content().allSpots.folders);
    // Gates the whole folder block: when it is false, the move targets and the removal item stay
    // out too, whatever the model holds for them.
    if (folders.showsNewFolder) {
        menu.push_back(divider());
        if (!folders.moveTargets.empty()) {
            Item moveTo;
            moveTo.kind = Item::Kind::submenu;
            moveTo.title = u"Move to"_s;
            for (const HomeFolderActions::MenuModel::Target& target : folders.moveTargets) {
                Item into = action(Action::moveTo, target.name);
                // run finds the folder by this id and not by the title, so two folders with the
                // same name stay apart.
                into.folderID = target.folderID;
                into.isCurrent = target.isCurrent;
                moveTo.children.push_back(std::move(into));
            }
            menu.push_back(std::move(moveTo));
        }
        menu.push_back(action(Action::newFolder, u"New Folder…"_s));
        if (folders.showsRemove)
            menu.push_back(action(Action::removeFromFolder, u"Remove from folder"_s));
    }
    menu.push_back(divider());
    menu.push_back(action(Action::deleteSpot, u"Delete…"_s, true));
    return menu;
}

void run(const Item& item, StartPageController& page, const Entry& entry)
{
    const std::shared_ptr<SpotModel> spot = page.listedSpot(entry.spotID);
    // The kind must be checked because submenus and dividers keep the default action, open;
    // without the check, running a divider would open the spot.
    if (!spot || item.kind != Item::Kind::action)
        return;
    const HomeCallbacks& owner = page.callbacks();
    // Calling an empty std::function throws, so a callback the owner left unset makes the item do
    // nothing.
    const auto call = [&spot](const std::function<void(const HomeCallbacks::Spot&)>& callback) {
        if (callback)
            callback(spot);
    };
    SpotStore& store = page.store();
    switch (item.action) {
    case Action::open: call(owner.onOpenSpot); break;
    case Action::openInNewTab: call(owner.onOpenSpotNewTab); break;
    case Action::toggleSelection: page.toggleSelection(entry.spotID); break;
    case Action::deleteSelected: page.deleteSelected(); break;
    case Action::rename:
        page.startRename(*spot, HomeCardProbe::sectionOf(entry.isListRow, entry.inStarred, spot->isDraft()));
        break;
    case Action::duplicate: call(owner.onDuplicateSpot); break;
    case Action::tags: page.editTags({entry.spotID, entry.inStarred}); break;
    case Action::moveTo: {
        // The folder as the library holds it now: one deleted meanwhile takes nothing.
        for (const std::shared_ptr<FolderModel>& folder : store.folders()) {
            // An item without a folder id matches no folder, and the loop then ends with nothing
            // changed.
            if (item.folderID && folder->id() == *item.folderID) {
                // The store is refreshed only when assign reports true, as with removeFromFolder
                // below.
                if (HomeFolderActions::assign(entry.spotID, *folder, store))
                    store.refresh();
                break;
            }
        }
        break;
    }
    case Action::newFolder: page.beginFolderCreation(entry.spotID, false); break;
    case Action::removeFromFolder:
        if (HomeFolderActions::removeFromFolder(entry.spotID, store))
            store.refresh();
        break;
    case Action::deleteSpot: call(owner.onDeleteSpot); break;
    }
}

} // namespace corvane::HomeSpotMenu
