#pragma once

#include <QString>
#include <QStringView>

// The checks every name the user chooses goes through (saved ranges, strength-group presets,
// spots, folders): names are kept without control characters and without blanks and tabs at
// either end, at most 200 characters long, and a refused name is told why in one sentence.
namespace corvane::NameCheck {

// The longest name of a spot, a range or a folder, in UTF-16 units.
inline constexpr qsizetype maxLength = 200;

// "Enter a name."
QString emptyName();
// "That name is taken."
QString takenName();
// "Use at most 200 characters."
QString tooLong();

// The name without blanks (Unicode space separators) and tabs at either end; line breaks stay.
QString trimmed(QStringView name);

// The name without its C0 control characters (U+0000 to U+001F, tabs among them) but the line
// breaks, which a name keeps as the trimming does, then trimmed: what a name field stores.
QString cleaned(QStringView name);

// The message a screen shows after refusing a name: emptyName() when nothing but white space
// and line breaks is left of it, tooLong() when its cleaned form is longer than maxLength, else
// takenName().
QString problem(QStringView refusedName);

} // namespace corvane::NameCheck
