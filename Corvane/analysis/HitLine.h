#pragma once

#include "Corvane/analysis/FilterModel.h"

#include <QString>

#include <optional>

namespace corvane {

// The Filters block's hit line: how much of the seat's range passes its filter.
struct HitLine {
    // "40.0%"
    QString percentText;
    // "12.5 / 30 combos": the passing weight over the context's weight.
    QString countText;

    explicit HitLine(const FilterModel& filter);
    // A line of texts made elsewhere.
    HitLine(QString percentText, QString countText);

    bool operator==(const HitLine&) const = default;
};

// The Filters block's message for a state; none for the active state, which shows the hit line.
std::optional<QString> filtersBlockMessage(FilterModel::BlockState state);

} // namespace corvane
