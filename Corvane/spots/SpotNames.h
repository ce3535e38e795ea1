#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

#include <compare>

namespace corvane {

// The name order of spots: other names before untitled ones, untitled ones by their number,
// everything else by the locale's Finder-like order (digits by value, letter case ignored), an
// empty name counting as "Untitled".
std::weak_ordering compareSpotNames(const QString& first, const QString& second, const QLocale& locale = QLocale());

// The Finder-like part of that order alone: digits by value, letter case ignored, in every
// locale (the C locale collates as US English does).
QCollator finderCollator(const QLocale& locale = QLocale());

// The same order with its collator made once, for sorting many names.
class SpotNameOrder {
public:
    explicit SpotNameOrder(const QLocale& locale = QLocale());
    std::weak_ordering operator()(const QString& first, const QString& second) const;

private:
    QCollator mCollator;
};

} // namespace corvane
