#pragma once

#include <QString>
#include <QStringView>

// The checks every name the user chooses goes through (saved ranges, strength-group presets,
// spots): names are kept without blanks and tabs at either end, and a refused name is told
// why in one of two sentences.
namespace corvane::NameCheck {

// "Enter a name."
QString emptyName();
// "That name is taken."
QString takenName();

// The name without blanks (Unicode space separators) and tabs at either end; line breaks stay.
QString trimmed(QStringView name);

// The message a screen shows after refusing a name: emptyName() when nothing but white space
// and line breaks is left of it, else takenName().
QString problem(QStringView refusedName);

} // namespace corvane::NameCheck
