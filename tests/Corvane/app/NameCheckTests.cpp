/*
 * Checks the steps a typed name goes through, trimming and then cleaning, and the message chosen
 * for a refused one.
 */
#include "Corvane/app/NameCheck.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

TEST(NameCheck, TrimsBlanksAndTabsButNotLineBreaks)
{
    struct Case {
        QString name;
        QString trimmed;
    };
    // Wider Unicode blanks such as U+00A0 and U+3000 are trimmed too. A line break stops the
    // trimming, and blanks inside the name stay.
    const Case cases[] = {
        {u" \tBTN Open\t "_s, u"BTN Open"_s},
        {u"\u00A0\u3000CO\u2009"_s, u"CO"_s},
        {u"\nSB\n"_s, u"\nSB\n"_s},
        {u" \n "_s, u"\n"_s},
        {u"\t\t"_s, QString()},
        {QString(), QString()},
        {u"a  b"_s, u"a  b"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameCheck::trimmed(c.name), c.trimmed) << c.name.toStdString();
}

TEST(NameCheck, ACleanedNameHasNoControlCharactersAndAnOverlongOneIsTooLong)
{
    struct Case {
        QString name;
        QString cleaned;
    };
    // A tab inside a name is removed, not turned into a blank, and U+007F is kept.
    const Case cases[] = {
        {u"ab"_s + QChar(u'\0') + u"cd"_s, u"abcd"_s},
        {u" \u0001BTN\tOpen "_s, u"BTNOpen"_s},
        {u"\u001F\u0020x\u007F"_s, u"x\u007F"_s},
        // Line breaks stay, as the trimming leaves them.
        {u"\u0000\nSB\r\n"_s, u"\nSB\r\n"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameCheck::cleaned(c.name), c.cleaned) << c.name.toStdString();
    EXPECT_EQ(NameCheck::problem(QString(201, u'x')), u"Use at most 200 characters."_s);
    // Length is measured after cleaning: these 202 characters shrink to 200, which is allowed, so
    // the message is the one for a taken name.
    EXPECT_EQ(NameCheck::problem(QString(200, u'x') + u"\u0000 "_s), u"That name is taken."_s);
}

TEST(NameCheck, ARefusedNameIsEmptyOrTaken)
{
    // A lone line break counts as empty here, although trimming would keep it.
    EXPECT_EQ(NameCheck::problem(u" \t\n"_s), u"Enter a name."_s);
    EXPECT_EQ(NameCheck::problem(u"BTN"_s), u"That name is taken."_s);
    EXPECT_EQ(NameCheck::emptyName(), NameCheck::problem(QString()));
    EXPECT_EQ(NameCheck::takenName(), u"That name is taken."_s);
}

} // namespace
