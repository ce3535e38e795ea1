/*
 * Turns the distance between two store dates into a rounded-down amount of the largest unit that
 * fits, with the sign of the distance choosing between past and future wording.
 */
#include "Corvane/home/RelativeTime.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace corvane::RelativeTime {

namespace {

struct Unit {
    std::int64_t seconds;
    const char16_t* one;
    const char16_t* many;
};

// Largest first; a unit is used once the age reaches one of it.
constexpr std::array<Unit, 7> units{{
    {365 * 86400, u"yr.", u"yr."},
    {30 * 86400, u"mo.", u"mo."},
    {7 * 86400, u"wk.", u"wk."},
    {86400, u"day", u"days"},
    {3600, u"hr.", u"hr."},
    {60, u"min.", u"min."},
    {1, u"sec.", u"sec."},
}};

} // namespace

QString shortText(StoreDate date, StoreDate now)
{
    // The cast drops fractions toward zero, so 0.9 seconds either way becomes 0 and reads as
    // zeroText().
    const auto delta = std::chrono::duration_cast<std::chrono::seconds>(date - now).count();
    const std::int64_t magnitude = delta < 0 ? -delta : delta;
    if (magnitude < 1)
        return zeroText();
    for (const Unit& unit : units) {
        if (magnitude < unit.seconds)
            continue;
        // Whole units are kept and the rest is dropped: 7199 seconds give 7199 / 3600 = 1, so "1
        // hr.", and 172800 give "2 days".
        const std::int64_t count = magnitude / unit.seconds;
        const QString amount = QString::number(count) + u' ' + QString::fromUtf16(count == 1 ? unit.one : unit.many);
        return delta < 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return zeroText();
}

QString zeroText()
{
    return QStringLiteral("now");
}

} // namespace corvane::RelativeTime
