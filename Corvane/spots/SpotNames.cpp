#include "Corvane/spots/SpotNames.h"

#include "Corvane/spots/UntitledNumber.h"

namespace corvane {

std::weak_ordering compareSpotNames(const QString& first, const QString& second, const QLocale& locale)
{
    return SpotNameOrder(locale)(first, second);
}

QCollator finderCollator(const QLocale& locale)
{
    // The C locale collates by code point, numeric mode or not: a fixed locale stands in for it,
    // so digits go by value under Debian's fallback locale too.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

SpotNameOrder::SpotNameOrder(const QLocale& locale) : mCollator(finderCollator(locale)) {}

std::weak_ordering SpotNameOrder::operator()(const QString& first, const QString& second) const
{
    const auto firstNumber = untitledNumber(first);
    const auto secondNumber = untitledNumber(second);
    if (firstNumber && secondNumber) {
        if (*firstNumber != *secondNumber)
            return *firstNumber <=> *secondNumber;
        return mCollator.compare(first, second) <=> 0;
    }
    if (firstNumber)
        return std::weak_ordering::greater;
    if (secondNumber)
        return std::weak_ordering::less;
    const QString untitled = QStringLiteral("Untitled");
    return mCollator.compare(first.isEmpty() ? untitled : first, second.isEmpty() ? untitled : second) <=> 0;
}

} // namespace corvane
