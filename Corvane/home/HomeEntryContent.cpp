/*
 * Works out what one Home entry shows from the page's state and the spot's record, as a plain
 * value that can be compared with an earlier one. The single pass in build looks the spot up,
 * settles the flags for card or row, draft and selection mode, and then fills in the texts, tags,
 * board and seats. Order matters: selectable feeds the drag, mark, star and tag panel flags, and
 * continueHere decides how the name is filled in.
 */
#include "Corvane/home/HomeEntryContent.h"

#include "Corvane/home/HomeCast.h"
#include "Corvane/home/HomePerf.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/home/HomeTour.h"
#include "Corvane/home/RelativeTime.h"
#include "Corvane/home/StartPageController.h"
#include "Corvane/platform/QStringText.h"
#include "Corvane/spots/SpotStore.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace corvane {

std::optional<HomeEntryContent> HomeEntryContent::build(StartPageController& page, const Uuid& spotID, bool isListRow,
                                                        bool inStarred, StoreDate now)
{
    const bool timed = HomePerf::enabled();
    const auto started = std::chrono::steady_clock::now();
    const auto spot = page.listedSpot(spotID);
    // A spot that is no longer listed ends the build here, so the counters below see completed
    // builds only.
    if (!spot)
        return std::nullopt;
    const auto& state = page.state();

    HomeEntryContent entry;
    entry.isListRow = isListRow;
    entry.isDraft = spot->isDraft();
    entry.key = {HomeCardProbe::sectionOf(isListRow, inStarred, entry.isDraft), spotID};
    entry.selectable = isListRow && !entry.isDraft;
    entry.canDrag = entry.selectable && !page.content().allSpots.folders.empty() && !state.selection.inMode;
    // Only the very first saved recent can qualify. If that one has a name, no card gets the line,
    // and a later unnamed recent does not take its place.
    if (!isListRow && !entry.isDraft && spot->name().empty()) {
        const auto saved = HomeSearch::savedRecents(page.store().recents());
        entry.continueHere = !saved.empty() && saved.front()->id() == spotID;
    }
    entry.isSelected = state.selection.ids.contains(spotID);
    entry.isMarkedInMode = state.selection.inMode && entry.isSelected;
    entry.showsMark = state.selection.inMode && entry.selectable;
    entry.dimmed = state.selection.inMode && isListRow && entry.isDraft;
    entry.tourAnchor = page.tour() && page.tour()->isSampleCardTarget(spotID, isListRow, inStarred);
    // The id and the list are compared together, so a spot shown both under its folder and among
    // the starred opens its panel in one place only.
    entry.tagPanelOpen = entry.selectable && state.tagEditing == TagEditing{spotID, inStarred};
    entry.hasLeadingControl = entry.selectable;
    // The star and the selection mark exclude each other: a saved row has showsStar outside
    // selection mode and showsMark inside it, which is why hasLeadingControl needs no look at the
    // mode.
    entry.showsStar = entry.selectable && !state.selection.inMode;
    entry.isStarred = spot->starredAt().has_value();

    entry.boardSlots = spot->boardSlots();
    entry.deck = page.cardColorMode();
    // This branch leaves isUntitled, showsDraftBadge and chips at their defaults, so the card
    // carries neither a badge nor tags.
    if (entry.continueHere) {
        entry.name = u"Continue where you left off"_s;
    } else {
        entry.isUntitled = spot->name().empty();
        entry.name = entry.isUntitled ? u"Untitled"_s : toQString(spot->name());
        entry.showsDraftBadge = HomeTagsRow::showsDraftBadge(*spot, isListRow);
        entry.chips = HomeTagsRow::chips(*spot, isListRow, page.archivedTags(), page.showAutoTags());
    }
    entry.dateLine = HomeSearch::potText(HomeSearch::rowTime(*spot, now), *spot);
    entry.seats = HomeCast::castSlots(*spot);

    if (timed) {
        HomePerf::count(HomePerf::Counter::entryBuilds);
        HomePerf::count(HomePerf::Counter::castLookups);
        const auto elapsed = std::chrono::steady_clock::now() - started;
        HomePerf::count(HomePerf::Counter::pageNanoseconds,
                        std::size_t(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    }
    return entry;
}

QString HomeEntryContent::toolTip()
{
    return u"Open this spot (focuses its tab if already open) · Right-click: open / rename / duplicate / delete"_s;
}

QString HomeEntryContent::starToolTip(bool isStarred)
{
    return isStarred ? u"Unstar — removes this spot from STARRED"_s
                     : u"Star — pins this spot atop the list, newest first"_s;
}

} // namespace corvane
