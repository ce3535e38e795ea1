#pragma once

#include <QString>

namespace corvane {

// The range size line of a seat, from its weighted combination count: "12.5", "combos in
// range", "0.9% of all hands". The views lay the three texts out.
struct RangeSizeText {
    QString countText;
    QString noun;
    QString shareText;

    explicit RangeSizeText(double combos);

    bool operator==(const RangeSizeText&) const = default;
};

} // namespace corvane
