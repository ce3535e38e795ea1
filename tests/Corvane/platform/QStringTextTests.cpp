#include "Corvane/platform/QStringText.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace corvane;
using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

TEST(QStringText, ReadsUtf8ToTheViewsLengthWithReplacementsForMalformedBytes)
{
    EXPECT_EQ(toQString("A\xE2\x99\xA0"), u"A\u2660"_s);
    // A view into longer text ends at its length; a NUL inside it is kept.
    const std::string_view text = "key\0tail-and-more"sv;
    const QString read = toQString(text.substr(0, 8));
    EXPECT_EQ(read.size(), 8);
    EXPECT_EQ(read, u"key"_s + QChar(u'\0') + u"tail"_s);
    EXPECT_EQ(toQString("a\xFF"
                        "b"),
              u"a\uFFFDb"_s);
    EXPECT_TRUE(toQString({}).isEmpty());
}
