#include "Corvane/spots/SpotNames.h"

#include "Corvane/spots/UntitledNumber.h"

#include <QCollator>

namespace corvane {

namespace {

std::weak_ordering localizedCompare(const QString& first, const QString& second, const QLocale& locale)
{
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(first, second) <=> 0;
}

} // namespace

std::weak_ordering compareSpotNames(const QString& first, const QString& second, const QLocale& locale)
{
    const auto firstNumber = untitledNumber(first);
    const auto secondNumber = untitledNumber(second);
    if (firstNumber && secondNumber) {
        if (*firstNumber != *secondNumber)
            return *firstNumber <=> *secondNumber;
        return localizedCompare(first, second, locale);
    }
    if (firstNumber)
        return std::weak_ordering::greater;
    if (secondNumber)
        return std::weak_ordering::less;
    const QString untitled = QStringLiteral("Untitled");
    return localizedCompare(first.isEmpty() ? untitled : first, second.isEmpty() ? untitled : second, locale);
}

} // namespace corvane
