#pragma once

#include "Corvane/app/AppSettings.h"
#include "Corvane/home/HomeCardProbe.h"
#include "Corvane/home/HomeTagsRow.h"
#include "CorvaneCore/base/Uuid.h"
#include "CorvanePersistence/store/StoreDate.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace corvane {

class StartPageController;

// What one spot entry of Home draws, a card or a list row, worked out from the page's state and
// the spot's record each time it is drawn. Two equal contents draw the same entry.
struct HomeEntryContent {
    HomeCardProbe::Key key;
    bool isListRow = false;
    bool isDraft = false;
    // A saved spot's list row: the only entries selection mode selects.
    bool selectable = false;
    // A saved spot's list row with folders to drop it on, outside selection mode.
    bool canDrag = false;
    // The first saved recent without a name, on its card.
    bool continueHere = false;
    bool isSelected = false;
    bool isMarkedInMode = false;
    // A saved spot's list row in selection mode leads with its selection mark.
    bool showsMark = false;
    // A draft's list row while selection mode is on.
    bool dimmed = false;
    // The guided tour points at this entry.
    bool tourAnchor = false;
    // The spot's tag panel stands on this entry: the saved row where Tags… was chosen.
    bool tagPanelOpen = false;
    // A saved spot's list row leads with a control: the star, or the mark in selection mode.
    bool hasLeadingControl = false;
    bool showsStar = false;
    bool isStarred = false;
    // The pointer is over the entry; the view sets it.
    bool hovering = false;

    std::vector<std::string> boardSlots;
    // The deck the board is drawn in.
    CardColorMode deck = CardColorMode::twoColor;
    // The name, "Untitled" or "Continue where you left off".
    QString name;
    bool isUntitled = false;
    bool showsDraftBadge = false;
    std::vector<HomeTagsRow::Chip> chips;
    // The age, with the final pot in big blinds for a played hand.
    QString dateLine;
    // The cast's slots 0 to 3, ascending.
    std::vector<int> seats;

    // None when the store no longer lists the spot.
    static std::optional<HomeEntryContent> build(StartPageController& page, const Uuid& spotID, bool isListRow,
                                                 bool inStarred, StoreDate now);
    // The entry's own tooltip, wherever no cut name or auto tag has one.
    static QString toolTip();
    // The star toggle's help for a spot starred or not.
    static QString starToolTip(bool isStarred);

    bool operator==(const HomeEntryContent&) const = default;
};

} // namespace corvane
