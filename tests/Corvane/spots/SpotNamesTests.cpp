#include "Corvane/spots/SpotNames.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

TEST(SpotNames, PutsOtherNamesFirstAndUntitledOnesByNumber)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        QString first;
        QString second;
        std::weak_ordering order;
    };
    const Case cases[] = {
        {u"Zed"_s, u"Untitled"_s, std::weak_ordering::less},
        {u"Untitled"_s, u"Zed"_s, std::weak_ordering::greater},
        {u"Untitled 2"_s, u"Untitled 10"_s, std::weak_ordering::less},
        {u"Untitled 007"_s, u"Untitled 3"_s, std::weak_ordering::greater},
        // Equal numbers fall back on the localized order.
        {u"Untitled"_s, u"Untitled 0"_s, std::weak_ordering::less},
        {u"Untitled 03"_s, u"Untitled 3"_s, std::weak_ordering::equivalent},
        // Digits by value, letter case ignored; "untitled 3" is an ordinary name.
        {u"Flop 9"_s, u"flop 10"_s, std::weak_ordering::less},
        {u"river"_s, u"River"_s, std::weak_ordering::equivalent},
        {u"untitled 3"_s, u"Untitled"_s, std::weak_ordering::less},
        {u"Zed"_s, QString(), std::weak_ordering::less},
    };
    // The C locale (C.UTF-8, a bare Debian's fallback) orders digits by value too.
    for (const QLocale& locale : {english, QLocale::c()})
        for (const Case& c : cases) {
            SCOPED_TRACE((locale.name() + u": "_s + c.first + u" / "_s + c.second).toStdString());
            EXPECT_EQ(compareSpotNames(c.first, c.second, locale), c.order);
        }
}
