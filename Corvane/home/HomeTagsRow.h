#pragma once

#include <QString>

#include <set>
#include <vector>

namespace corvane {

class SpotModel;

// What a spot's name line shows after the name: the DRAFT badge and the tag chips, the user's
// tags in stored order, then the auto tags. Worked out anew at every draw and never stored.
struct HomeTagsRow {
    struct Chip {
        QString text;
        bool isAuto = false;
        bool operator==(const Chip&) const = default;
    };

    // Only a named draft in a list row; an unnamed one reads "Untitled" alone.
    static bool showsDraftBadge(const SpotModel& spot, bool isListRow);
    // None on cards or drafts; archived tags (trimmed, lower-cased) hide user tags, never auto ones.
    static std::vector<Chip> chips(const SpotModel& spot, bool isListRow, const std::set<QString>& archivedTags,
                                   bool showAutoTags);
    // Auto chips explain themselves; the user's own have nothing to add.
    static QString toolTip(const Chip& chip);
};

} // namespace corvane
