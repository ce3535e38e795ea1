/*
 * Derives the badge, chips and tooltips of a spot's name line without keeping any state; a chip's
 * isAuto flag, set as the list is built, later decides whether a tooltip is worked out for it.
 */
#include "Corvane/home/HomeTagsRow.h"

#include "Corvane/home/HomeSearch.h"
#include "CorvanePersistence/library/SpotModel.h"

namespace corvane {

bool HomeTagsRow::showsDraftBadge(const SpotModel& spot, bool isListRow)
{
    return isListRow && spot.isDraft() && !spot.name().empty();
}

std::vector<HomeTagsRow::Chip> HomeTagsRow::chips(const SpotModel& spot, bool isListRow,
                                                  const std::set<QString>& archivedTags, bool showAutoTags)
{
    std::vector<Chip> chips;
    if (!isListRow || spot.isDraft())
        return chips;
    for (const std::string& tag : spot.tags()) {
        const QString text = QString::fromStdString(tag);
        // Only the lookup is folded: a stored " BTN " is sought as "btn", while a chip that passes
        // shows the stored text.
        if (!archivedTags.empty() && archivedTags.contains(text.trimmed().toLower()))
            continue;
        chips.push_back({text, false});
    }
    if (showAutoTags)
        for (const QString& tag : HomeSearch::autoTags(spot))
            chips.push_back({tag, true});
    return chips;
}

QString HomeTagsRow::toolTip(const Chip& chip)
{
    return chip.isAuto ? HomeSearch::autoTagHelp(chip.text) : QString();
}

} // namespace corvane
