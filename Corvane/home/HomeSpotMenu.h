#pragma once

#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

class StartPageController;

// The menu a right-click opens on a spot entry of Home, as plain items built from the page's
// state of that moment, and what each item does.
namespace HomeSpotMenu {

// The entry the menu was opened on.
struct Entry {
    Uuid spotID;
    bool isListRow = false;
    bool inStarred = false;
};

enum class Action : std::uint8_t {
    open,
    openInNewTab,
    toggleSelection,
    deleteSelected,
    rename,
    duplicate,
    tags,
    moveTo,
    newFolder,
    removeFromFolder,
    deleteSpot,
};

struct Item {
    enum class Kind : std::uint8_t { action, submenu, divider };

    Kind kind = Kind::action;
    Action action = Action::open;
    QString title;
    bool destructive = false;
    // A Move to entry: its folder, and whether the spot is filed there now.
    std::optional<Uuid> folderID;
    bool isCurrent = false;
    std::vector<Item> children;

    bool operator==(const Item&) const = default;
};

// Nothing in selection mode or for a spot the store no longer lists.
std::vector<Item> items(StartPageController& page, const Entry& entry);

// Runs an item's action on the spot as the store holds it now; a spot or folder gone since the
// menu opened changes nothing.
void run(const Item& item, StartPageController& page, const Entry& entry);

} // namespace HomeSpotMenu

} // namespace corvane
