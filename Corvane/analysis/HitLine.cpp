/*
 * Turns a filter's figures into display texts and its block state into a message. A HitLine is a
 * snapshot: it holds finished strings and does not follow later updates of the filter.
 */
#include "Corvane/analysis/HitLine.h"

#include "Corvane/app/NumberFormat.h"

using namespace Qt::StringLiterals;

namespace corvane {

// The state is not checked here: without an active filter the passing figures are zero, though the
// total may not be.
HitLine::HitLine(const FilterModel& filter)
    : percentText(NumberFormat::percent(filter.hitPercent()).toQString()),
      countText(NumberFormat::number(filter.passingWeight()).toQString() + u" / "_s +
                countNoun(u"combo", filter.totalWeight()))
{
}

HitLine::HitLine(QString percentText, QString countText)
    : percentText(std::move(percentText)), countText(std::move(countText))
{
}

std::optional<QString> filtersBlockMessage(FilterModel::BlockState state)
{
    switch (state) {
    case FilterModel::BlockState::unavailable:
        return u"Filters and highlights are unavailable while the board has a ? card."_s;
    case FilterModel::BlockState::empty:
        return u"No filters. Click a row in Analysis to keep its hands, click again to drop them."_s;
    case FilterModel::BlockState::waiting: return u"These filters need a flop."_s;
    case FilterModel::BlockState::active: break;
    }
    return std::nullopt;
}

} // namespace corvane
