#pragma once

#include "Corvane/components/design/TypeStyle.h"

#include <QFont>
#include <QString>

namespace corvane {

// The text styles of the New hand setup sheet and the width its label columns take: each group
// of labels ("Players" and "Stacks", "Blinds" and "You") is as wide as its widest label.
struct HandSetupStyle {
    // Row labels and the player-count texts: 11.5 / 16 regular.
    static const TypeStyle label;
    // Emphasised values (the blinds, the Hero's seat): 11.5 / 16 drawn at valueWeight.
    static const TypeStyle value;
    // The small option texts (the ante choices): 11 / 14 regular.
    static const TypeStyle option;
    static constexpr QFont::Weight valueWeight = QFont::DemiBold;

    // The points the text needs in the label style at the scale, rounded up; 0 for no text.
    static double labelWidth(const QString& text, double scale);
};

inline constexpr TypeStyle HandSetupStyle::label = [] {
    TypeStyle style = TypeStyle::row;
    style.weight = QFont::Normal;
    return style;
}();
inline constexpr TypeStyle HandSetupStyle::value = [] {
    TypeStyle style = TypeStyle::row;
    style.weight = HandSetupStyle::valueWeight;
    return style;
}();
inline constexpr TypeStyle HandSetupStyle::option = [] {
    TypeStyle style = TypeStyle::caption;
    style.weight = QFont::Normal;
    return style;
}();

} // namespace corvane
