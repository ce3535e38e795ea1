/*
 * Converts card sections to and from texts through one shared table, and picks a card's section
 * from flags.
 */
#include "Corvane/home/HomeCardProbe.h"

#include <array>

using namespace Qt::StringLiterals;

namespace corvane::HomeCardProbe {

namespace {

// Indexed by the enum's value, so the order must follow Section's declaration.
constexpr std::array<QStringView, 4> sectionRaws{u"recents", u"drafts", u"starred", u"allSpots"};

} // namespace

QString rawValue(Section section)
{
    return sectionRaws[static_cast<std::size_t>(section)].toString();
}

std::optional<Section> sectionFromRawValue(const QString& raw)
{
    for (std::size_t index = 0; index < sectionRaws.size(); ++index)
        if (raw == sectionRaws[index])
            return static_cast<Section>(index);
    return std::nullopt;
}

Section sectionOf(bool isListRow, bool inStarred, bool isDraft)
{
    // Tested first, so a starred copy counts as starred even when it is also a list row or a
    // draft.
    if (inStarred)
        return Section::starred;
    if (isListRow)
        return Section::allSpots;
    return isDraft ? Section::drafts : Section::recents;
}

} // namespace corvane::HomeCardProbe
