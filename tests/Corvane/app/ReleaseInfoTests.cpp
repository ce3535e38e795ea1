/*
 * Checks the two ways a release is read from JSON and the form it is stored in. The feed reader,
 * parse(), is lenient about notes and tidies the texts, while fromStoredForm() accepts only a
 * complete copy with the right types. Both refuse a version that could not be shown as it is, and
 * the parameterized test sends each such version through both.
 */
#include "Corvane/app/ReleaseInfo.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

TEST(ReleaseInfoParse, TrimsTheVersionAndKeepsTheFirstThreeNonEmptyStringNotes)
{
    // The empty note and the number are passed over without using up a place, so a, b and c are
    // the three kept and d falls away. Other keys, such as download, are ignored.
    const std::optional<ReleaseInfo> release = ReleaseInfo::parse(
        R"({"version":" 1.4 ","notes":[" a ","",3,"b","c","d"],"download":"https://elsewhere.example/"})");

    ASSERT_TRUE(release);
    EXPECT_EQ(*release, (ReleaseInfo{u"1.4"_s, {u"a"_s, u"b"_s, u"c"_s}}));
}

TEST(ReleaseInfoParse, KeepsTheVersionTextWithItsSuffix)
{
    // The line feed and the tab are JSON escapes here, so they become real characters first and
    // are then trimmed.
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
    // Covers a wrong type, a version starting with a letter, a wrong outer value, cut-off or
    // trailing text, a key in the wrong case and a byte that is not valid UTF-8.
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
    // Quotes and markup must survive the round trip, and so must the empty note, which parse()
    // would drop.
    const ReleaseInfo odd{u"1.5-\"quoted\" <b>x</b>"_s, {u"\u00E9"_s, u""_s}};
    EXPECT_EQ(ReleaseInfo::fromStoredForm(odd.storedForm()), odd);
}

TEST(ReleaseInfoStoredForm, ACopyThatDoesNotDecodeIsNone)
{
    // Stricter than the feed: missing notes or a single number among them refuse the whole copy,
    // where parse() would carry on without them.
    for (const char* stored :
         {"", "{}", R"({"version":"1.4"})", R"({"notes":["a"]})", R"({"version":"1.4","notes":["a",2]})",
          R"({"version":1.4,"notes":[]})", R"([{"version":"1.4","notes":[]}])"})
        EXPECT_FALSE(ReleaseInfo::fromStoredForm(QByteArrayView(stored))) << stored;
}

// Version texts from the feed that could not be shown as they are.
struct UnshowableVersion {
    QString version;
    const char* why;
};

class ReleaseInfoUnshowableVersion : public ::testing::TestWithParam<UnshowableVersion> {};

TEST_P(ReleaseInfoUnshowableVersion, IsNoReleaseFromTheFeedOrTheStoredCopy)
{
    const ReleaseInfo release{GetParam().version, {u"a"_s}};
    EXPECT_FALSE(ReleaseInfo::isShowableVersion(release.version));
    // The stored form uses the same keys as the feed, so it can stand in for feed text, with line
    // feeds and the like properly escaped.
    EXPECT_FALSE(ReleaseInfo::parse(release.storedForm()));
    EXPECT_FALSE(ReleaseInfo::fromStoredForm(release.storedForm()));
}

// The second row is 4 + 61 = 65 characters long, one more than is allowed.
INSTANTIATE_TEST_SUITE_P(Texts, ReleaseInfoUnshowableVersion,
                         ::testing::Values(UnshowableVersion{u"1.4-"_s + QString(60000, u'x'), "60,000 characters"},
                                           UnshowableVersion{u"1.4-"_s + QString(61, u'x'), "65 characters"},
                                           UnshowableVersion{u"1.4-a\nb"_s, "a line feed inside"},
                                           UnshowableVersion{u"1.4-\u202Eydaer si"_s, "a right-to-left override"},
                                           UnshowableVersion{u"1.4-\u2067x\u2069"_s, "a right-to-left isolate"},
                                           UnshowableVersion{u"1.4-\u200Fx"_s, "a right-to-left mark"},
                                           UnshowableVersion{u"1.4-a\u2028b"_s, "a line separator"},
                                           UnshowableVersion{u"1.4-\u0007"_s, "a bell"}),
                         [](const ::testing::TestParamInfo<UnshowableVersion>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "65 characters" becomes 65characters. The reasons must
                             // still differ after that, as names have to be unique.
                             std::string name;
                             for (const char c : std::string(info.param.why))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

TEST(ReleaseInfoShowableVersion, KeepsMarkupAndSixtyFourCharactersAsText)
{
    // The second text has exactly 4 + 60 = 64 characters. The Hebrew letter in the third is fine:
    // the direction controls are refused, not right-to-left script.
    for (const QString& version :
         {u"1.4-<b>big</b> &amp;"_s, u"1.4-"_s + QString(60, u'x'), u"2.0-\u00E9t\u00E9 \u05D0"_s}) {
        const std::optional<ReleaseInfo> release = ReleaseInfo::parse(ReleaseInfo{version, {}}.storedForm());
        ASSERT_TRUE(release) << version.toStdString();
        EXPECT_EQ(release->version, version);
    }
}

} // namespace
