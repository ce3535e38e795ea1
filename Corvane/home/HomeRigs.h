#pragma once

#include "Corvane/home/HomeFoldersQuery.h"
#include "CorvaneCore/base/Uuid.h"

#include <QString>

#include <optional>
#include <set>

namespace corvane {

// Developer rigs that stage states of the Home page from the process environment, applied
// each time the page is shown.
namespace HomeRigs {

// CORVANE_FOLDERS_DRAGWASH, CORVANE_TAGS_EDITOR and CORVANE_FOLDERS_SELECT; none when unset.
struct Variables {
    std::optional<QString> dragWash;
    std::optional<QString> tagsEditor;
    std::optional<QString> foldersSelect;

    // Read once per process; none of them outside an isolated run.
    static const Variables& environment();
};

struct TagEditorStage {
    Uuid spotID;
    bool inStarred = false;
    bool operator==(const TagEditorStage&) const = default;
};

struct DragWashStage {
    Uuid draggedSpotID;
    Uuid folderID;
    bool onPlaceholder = false;
    bool operator==(const DragWashStage&) const = default;
};

// "<name>", "<name>#starred" or "<name>#folder": the first spot of that name; none, logged,
// when no spot has it.
std::optional<TagEditorStage> tagEditorStage(const QString& value, const HomeFoldersQuery::Spots& spots);
// "1" gives none: selection mode with nothing selected. Else the saved spots named by the
// comma-separated names, possibly none.
std::optional<std::set<Uuid>> selectedSpotIDs(const QString& value, const HomeFoldersQuery::Spots& spots);
// "<folder>" or "<folder>#empty" over an unfiltered snapshot: the first loose spot dragged
// over that folder's row or its empty placeholder; none without such a folder or loose spot.
std::optional<DragWashStage> dragWashStage(const QString& value, const HomeFoldersQuery::Snapshot& snapshot);

} // namespace HomeRigs

} // namespace corvane
