/*
 * Pins down how version text is read, printed and compared. Reading is tested first, then the
 * texts it must refuse, then the ordering, and last the version the running program reports about
 * itself. Reading drops everything from the hyphen on as well as trailing zero parts, and the
 * ordering tests lean on both.
 */
#include "Corvane/app/AppVersionLabel.h"
#include "Corvane/app/ReleaseVersion.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A text that does not parse is recorded as a failure and gives an empty version, which stands for
// 0, so the calling test runs on.
ReleaseVersion releaseVersionOf(const QString& text)
{
    const std::optional<ReleaseVersion> version = ReleaseVersion::from(text);
    EXPECT_TRUE(version) << text.toStdString();
    return version.value_or(ReleaseVersion{});
}

TEST(ReleaseVersion, ReadsTheNumbersBeforeTheHyphenWithoutTrailingZeros)
{
    struct Case {
        QString text;
        std::vector<std::int64_t> parts;
        QString printed;
    };
    const Case cases[] = {
        {u"1.2.0-beta"_s, {1, 2}, u"1.2"_s},
        {u" 1.10 "_s, {1, 10}, u"1.10"_s},
        {u"\n1.10\t"_s, {1, 10}, u"1.10"_s},
        {u"2.0.1"_s, {2, 0, 1}, u"2.0.1"_s},
        {u"1.0.0"_s, {1}, u"1"_s},
        {u"0.0"_s, {}, u"0"_s},
        {u"1.2-"_s, {1, 2}, u"1.2"_s},
        {u"01.002"_s, {1, 2}, u"1.2"_s},
        {u"1.2-rc.1-x"_s, {1, 2}, u"1.2"_s},
        {u"9223372036854775807"_s, {9223372036854775807}, u"9223372036854775807"_s},
    };
    for (const Case& c : cases) {
        const ReleaseVersion version = releaseVersionOf(c.text);
        EXPECT_EQ(version.parts, c.parts) << c.text.toStdString();
        EXPECT_EQ(version.description(), c.printed) << c.text.toStdString();
    }
}

TEST(ReleaseVersion, TextThatIsNotAVersionGivesNone)
{
    const QString texts[] = {
        u"v1.2"_s,
        u"1..2"_s,
        u"1."_s,
        u"."_s,
        u""_s,
        u"  "_s,
        u"-1"_s,
        u"1.2 beta"_s,
        u"+1"_s,
        u"1.-2"_s,
        u"\uFF11.2"_s,             // full-width one
        u"1.\u0662"_s,             // Arabic-Indic two
        u"99999999999999999999"_s, // twenty nines
        u"9223372036854775808"_s,  // one past the largest
    };
    for (const QString& text : texts)
        EXPECT_FALSE(ReleaseVersion::from(text)) << text.toStdString();
    // No text at all gives no version either, so a caller need not check first.
    EXPECT_FALSE(ReleaseVersion::from(std::optional<QString>()));
}

TEST(ReleaseVersion, ComparesPartByPartWithMissingPartsAsZero)
{
    const auto v = [](const char* text) { return releaseVersionOf(QString::fromUtf8(text)); };
    EXPECT_GT(v("1.10"), v("1.9"));
    EXPECT_GT(v("1.2.1"), v("1.2"));
    EXPECT_GT(v("2"), v("1.99.99"));
    EXPECT_LT(v("0"), v("0.0.1"));
    // Both sides read as {1, 2}, since the suffix and the zero before it are gone; a pre-release
    // is therefore neither below nor above its release.
    EXPECT_EQ(v("1.2.0-beta"), v("1.2"));
    EXPECT_FALSE(v("1.2.0-rc1") > v("1.2"));
    EXPECT_FALSE(v("1.2") < v("1.2.0-rc1"));
}

TEST(ReleaseVersion, TheRunningVersionReadsWithoutItsTrailingZero)
{
    // The expected text is fixed here, so it has to change together with the program's own version
    // number.
    const std::optional<ReleaseVersion> running = ReleaseVersion::from(AppVersionLabel::current().version);
    ASSERT_TRUE(running);
    EXPECT_EQ(running->description(), u"0.1"_s);
}

} // namespace
