/*
 * Tests how a version and a build text become the one-line label and the fields of the about
 * panel. Both go through the same factory, which trims them and turns blank ones into absent
 * values; the label and panel are then derived from what is left. The last test looks at the label
 * of the running program itself.
 */
#include "Corvane/app/AppVersionLabel.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

TEST(AppVersionLabel, WritesVersionBuildAndStage)
{
    struct Case {
        QString version;
        QString build;
        QString expected;
    };
    // The build is shown only behind a version: a blank version with build "34" gives the same
    // text as no values at all.
    const Case cases[] = {
        {u" 1.2 "_s, u" 34 "_s, u"Corvane 1.2 (34) \u00B7 Beta"_s},
        {u"1.2"_s, u"\n34\t"_s, u"Corvane 1.2 (34) \u00B7 Beta"_s},
        {u"1.2"_s, u"  "_s, u"Corvane 1.2 \u00B7 Beta"_s},
        {u" \t\n"_s, u"34"_s, u"Corvane \u00B7 Beta"_s},
        {QString(), QString(), u"Corvane \u00B7 Beta"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString() + "/" + c.build.toStdString());
        EXPECT_EQ(AppVersionLabel::from(c.version, c.build).text(), c.expected);
    }
}

TEST(AppVersionLabel, TrimsValuesAndDropsEmptyOnes)
{
    // Trimming covers Unicode spaces too, here a no-break space and an em space. A lone line
    // separator counts as blank and leaves no value.
    EXPECT_EQ(AppVersionLabel::from(u" 1.2 "_s, u"\u00A034\u2003"_s), (AppVersionLabel{u"1.2"_s, u"34"_s}));
    EXPECT_EQ(AppVersionLabel::from(u"\u2028"_s, u""_s), (AppVersionLabel{std::nullopt, std::nullopt}));
}

TEST(AppVersionLabel, AboutPanelShowsTheBuildOnlyWithAVersion)
{
    const AboutPanelOptions versionAlone = AppVersionLabel::from(u"1.2"_s, {}).aboutPanelOptions();
    EXPECT_EQ(versionAlone, (AboutPanelOptions{u"Corvane"_s, u"1.2"_s, std::nullopt, u"Beta"_s}));

    const AboutPanelOptions both = AppVersionLabel::from(u"1.2"_s, u"34"_s).aboutPanelOptions();
    EXPECT_EQ(both, (AboutPanelOptions{u"Corvane"_s, u"1.2"_s, u"34"_s, u"Beta"_s}));

    const AboutPanelOptions buildAlone = AppVersionLabel::from({}, u"34"_s).aboutPanelOptions();
    EXPECT_EQ(buildAlone, (AboutPanelOptions{u"Corvane"_s, std::nullopt, std::nullopt, u"Beta"_s}));
}

TEST(AppVersionLabel, TheRunningProgramHasTheProjectVersion)
{
    const AppVersionLabel& label = AppVersionLabel::current();
    // Stops the test here if there is no version, since the next line dereferences it.
    ASSERT_TRUE(label.version);
    EXPECT_TRUE(label.text().startsWith(u"Corvane "_s + *label.version));
}
