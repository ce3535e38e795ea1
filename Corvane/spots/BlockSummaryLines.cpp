/*
 * Turns slot texts, groups and a filter model into short display strings. The functions do not
 * call each other and keep no state, so a caller has to ask again after a change.
 */
#include "Corvane/spots/BlockSummaryLines.h"

#include "Corvane/analysis/FilterModel.h"
#include "Corvane/app/NumberFormat.h"
#include "CorvaneCore/cards/Card.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace corvane {

QString boardSummaryLine(std::span<const std::string> boardStrings)
{
    QStringList pieces;
    for (const std::string& text : boardStrings) {
        // The mark is matched before parsing. A text that is neither the mark nor a card adds no
        // piece, so "" and "?" together give "?".
        if (text == "?") {
            pieces.append(u"?"_s);
        } else if (const auto card = Card::from(text)) {
            pieces.append(QString::fromStdString(card->symbolDescription()));
        }
    }
    return pieces.isEmpty() ? u"no cards yet"_s : pieces.join(u' ');
}

QString groupsSummaryLine(std::span<const RangeGroup> groups, CardMask blocked)
{
    if (groups.empty())
        return u"no groups yet"_s;
    double combos = 0;
    for (const RangeGroup& group : groups) {
        // Each group is counted against the whole list; kept 12 and blocked 2 add 10.
        const RangeGroup::MemberCounts counts = RangeGroup::memberCounts(group, groups, blocked);
        combos += counts.kept - counts.blocked;
    }
    return pluralized(u"group", std::int64_t(groups.size())) + u" · "_s + countNoun(u"combo", combos);
}

QString filtersStatusLine(const FilterModel& filters)
{
    // Availability comes first, so modes that are still set do not show as active or waiting.
    if (!filters.filterAvailable())
        return u"unavailable with a ? card"_s;
    const auto rows = std::int64_t(filters.modes().size());
    if (rows == 0)
        return u"none active"_s;
    const QString count = NumberFormat::grouped(rows).toQString();
    if (filters.isActive())
        return count + u" active · "_s + countNoun(u"combo", filters.passingWeight()) + u" hit"_s;
    return count + u" waiting for a flop"_s;
}

} // namespace corvane
