#include "Corvane/app/FirstLaunch.h"

#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace corvane;
using namespace preferencestest;
using namespace Qt::StringLiterals;

TEST(FirstLaunch, TheSheetIsDueOnlyForANewUserWithoutALibrary)
{
    struct Case {
        const char* name;
        QByteArray stored;
        bool libraryExists;
        bool pending;
        // What is stored afterwards; the stored answer itself is never rewritten.
        std::optional<QString> storedAfter;
    };
    const Case cases[] = {
        {"a new user", "", false, true, u"true"_s},
        {"a library file is there", "", true, false, u"false"_s},
        {"the tabs were remembered", "openSpotIDs=\n", false, false, u"false"_s},
        {"the sample spot was seeded", "sampleSpotSeeded=false\n", false, false, u"false"_s},
        {"an update was noted", "updatesLastRunVersion=1.0\n", false, false, u"false"_s},
        {"a key of no meaning here", "themeMode=Dark\n", false, true, u"true"_s},
        {"the answer was stored as true", "firstLaunchSheetPending=true\n", true, true, u"true"_s},
        {"the answer was stored as false", "firstLaunchSheetPending=false\nthemeMode=Dark\n", false, false,
         u"false"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesFile file;
        file.write(c.stored);
        const auto defaults = file.open();
        const std::filesystem::path library = std::filesystem::path(file.folder().toStdString()) / "Try.store";
        if (c.libraryExists)
            std::ofstream(library) << "x";
        EXPECT_EQ(FirstLaunch::isSheetPending(library, *defaults), c.pending);
        EXPECT_EQ(defaults->string(u"firstLaunchSheetPending"_s), c.storedAfter);
    }
}

TEST(FirstLaunch, TheAnswerGoesToUsageAnalyticsWhenItIsOn)
{
    const PreferencesFile file;
    file.write("firstLaunchSheetPending=true\n");
    const auto defaults = file.open();
    std::vector<HeardFrom> finished;
    FirstLaunch withAnalytics(FirstLaunch::Step::question, *defaults, {});
    withAnalytics.setFinishFirstLaunch([&finished](HeardFrom answer) { finished.push_back(answer); });

    withAnalytics.answer(HeardFrom::reddit);

    EXPECT_EQ(finished, std::vector<HeardFrom>{HeardFrom::reddit});
    EXPECT_EQ(withAnalytics.step(), FirstLaunch::Step::closed);
    EXPECT_EQ(defaults->boolean(u"firstLaunchSheetPending"_s), true); // the client ends the wait

    FirstLaunch without(FirstLaunch::Step::question, *defaults, {});
    without.answer(HeardFrom::skipped);
    EXPECT_EQ(defaults->boolean(u"firstLaunchSheetPending"_s), false);
}
