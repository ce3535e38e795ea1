#include "Corvane/app/ReleaseInfo.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

TEST(ReleaseInfoParse, TrimsTheVersionAndKeepsTheFirstThreeNonEmptyStringNotes)
{
    const std::optional<ReleaseInfo> release = ReleaseInfo::parse(
        R"({"version":" 1.4 ","notes":[" a ","",3,"b","c","d"],"download":"https://elsewhere.example/"})");

    ASSERT_TRUE(release);
    EXPECT_EQ(*release, (ReleaseInfo{u"1.4"_s, {u"a"_s, u"b"_s, u"c"_s}}));
}

TEST(ReleaseInfoParse, KeepsTheVersionTextWithItsSuffix)
{
    const std::optional<ReleaseInfo> release =
        ReleaseInfo::parse("{\"version\":\"\\n1.4.0-beta\\t\",\"notes\":[\"\\u00e9t\\u00e9 \"]}");

    ASSERT_TRUE(release);
    EXPECT_EQ(*release, (ReleaseInfo{u"1.4.0-beta"_s, {u"\u00E9t\u00E9"_s}}));
}

TEST(ReleaseInfoParse, NotesThatAreMissingOrNotAnArrayAreNoNotes)
{
    for (const char* feed : {R"({"version":"1.4"})", R"({"version":"1.4","notes":"a"})",
                             R"({"version":"1.4","notes":{"0":"a"}})", R"({"version":"1.4","notes":null})"}) {
        const std::optional<ReleaseInfo> release = ReleaseInfo::parse(feed);
        ASSERT_TRUE(release) << feed;
        EXPECT_EQ(*release, (ReleaseInfo{u"1.4"_s, {}})) << feed;
    }
}

TEST(ReleaseInfoParse, AnythingButAnObjectWithAVersionTextIsNoRelease)
{
    for (const char* feed :
         {R"({"version":1.4})", R"({"version":"v1.4"})", R"([{"version":"1.4"}])", "", "\"1.4\"", R"({"notes":["a"]})",
          R"({"version":"1.4")", R"({"version":"1.4"} x)", R"({"Version":"1.4"})", "{\"version\":\"1.\xFF\"}"})
        EXPECT_FALSE(ReleaseInfo::parse(QByteArrayView(feed))) << feed;
}

TEST(ReleaseInfoStoredForm, ReadsBackEqual)
{
    const QByteArray stored = R"({"version":"1.4","notes":["a"]})";
    const std::optional<ReleaseInfo> release = ReleaseInfo::fromStoredForm(stored);

    ASSERT_TRUE(release);
    EXPECT_EQ(*release, (ReleaseInfo{u"1.4"_s, {u"a"_s}}));
    EXPECT_EQ(release->storedForm(), stored);
    const ReleaseInfo odd{u"1.5 \"quoted\""_s, {u"\u00E9"_s, u""_s}};
    EXPECT_EQ(ReleaseInfo::fromStoredForm(odd.storedForm()), odd);
}

TEST(ReleaseInfoStoredForm, ACopyThatDoesNotDecodeIsNone)
{
    for (const char* stored :
         {"", "{}", R"({"version":"1.4"})", R"({"notes":["a"]})", R"({"version":"1.4","notes":["a",2]})",
          R"({"version":1.4,"notes":[]})", R"([{"version":"1.4","notes":[]}])"})
        EXPECT_FALSE(ReleaseInfo::fromStoredForm(QByteArrayView(stored))) << stored;
}

} // namespace
