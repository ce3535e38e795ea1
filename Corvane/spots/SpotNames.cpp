#include "Corvane/spots/SpotNames.h"

#include "Corvane/spots/UntitledNumber.h"

namespace corvane {

std::weak_ordering compareSpotNames(const QString& first, const QString& second, const QLocale& locale)
{
    return SpotNameOrder(locale)(first, second);
}

QCollator finderCollator(const QLocale& locale)
{
    QCollator collator(locale);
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
