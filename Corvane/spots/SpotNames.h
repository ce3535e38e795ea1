#pragma once

#include <QLocale>
#include <QString>

#include <compare>

namespace corvane {

// The name order of spots: other names before untitled ones, untitled ones by their number,
// everything else by the locale's Finder-like order (digits by value, letter case ignored), an
// empty name counting as "Untitled".
std::weak_ordering compareSpotNames(const QString& first, const QString& second, const QLocale& locale = QLocale());

} // namespace corvane
