#pragma once

#include "CorvaneCore/cards/CardMask.h"

#include <QFont>
#include <QString>
#include <QStringView>

#include <optional>

namespace corvane {

class MatrixModel;
struct RangeGroup;

// The texts and flags of one group's card in the groups block. The name is the user's own text:
// views show it as plain text, never as rich text.
struct GroupLine {
    QString name;
    QString count;     // "12 hands · 40 combos · 2 in a higher group"
    QString countHelp; // the count line's tooltip
    QString frequency; // "25%"
    bool isOpen = false;
    bool isLocked = false;
    bool isEditing = false; // the active group: plain clicks on the grid toggle its hands

    bool operator==(const GroupLine&) const = default;

    // The line of one of the model's groups, counted against the blocked cards (board and dead).
    static GroupLine of(const RangeGroup& group, const MatrixModel& model, CardMask blocked);

    // A typed frequency: blanks and tabs trimmed, then one number in the C locale's syntax,
    // whatever the process locale ("12.5", "1e1"; not "50%" or "12,5"), held to 0...100 (not a
    // number reads 0). Nothing for any other text.
    static std::optional<double> parsePercent(QStringView text);

    // The width of the small frequency field holding "100" in its font, with the field's margins
    // and frame, in whole pixels. The card passes the 12-point control style at the workspace
    // scale (TypeStyle::control.font(ws)): models do not reach up into the design system.
    static double frequencyFieldWidth(const QFont& font);
};

} // namespace corvane
