/*
 * Tests the first-launch sheet with three tables: when the sheet is due, how an answer is taken
 * and which legal links open. Every row opens its own preferences, so rows don't feed each other.
 * The first test checks both the decision and the key that the decision leaves in the preferences.
 * The second starts a model at a given step, answers twice and looks at which callback heard what.
 * The third compares the built page addresses with those the model hands to its opener.
 */
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/platform/Preferences.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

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
    // With no stored answer, a library file or any of the keys openSpotIDs, sampleSpotSeeded and
    // updatesLastRunVersion settles it as false. The presence of the key decides, not its value:
    // an empty openSpotIDs and sampleSpotSeeded=false both count. A stored answer outranks this
    // evidence, as the row with both a library and a stored true stays pending.
    const Case cases[] = {
        {"a new user", "", false, true, u"true"_s},
        {"a library file is there", "", true, false, u"false"_s},
        {"the tabs were remembered", "openSpotIDs=\n", false, false, u"false"_s},
        {"the sample spot was seeded", "sampleSpotSeeded=false\n", false, false, u"false"_s},
        {"an update was noted", "updatesLastRunVersion=1.0\n", false, false, u"false"_s},
        {"a key of no meaning here", "themeMode=Dark\n", false, true, u"true"_s},
        {"the answer was stored as true", "firstLaunchSheetPending=true\n", true, true, u"true"_s},
        {"the answer was stored as false", "firstLaunchSheetPending=false\nthemeMode=Dark\n", false, false, u"false"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesFile file;
        file.write(c.stored);
        const auto defaults = file.open();
        const std::filesystem::path library = std::filesystem::path(file.folder().toStdString()) / "Try.store";
        // One byte that is no real library is enough to count as a library. The temporary stream
        // closes at the end of this statement, so the file is complete before the check.
        if (c.libraryExists)
            std::ofstream(library) << "x";
        // Has to run before the next check, because the call itself stores the answer: for a new
        // user the key goes from absent to true.
        EXPECT_EQ(FirstLaunch::isSheetPending(library, *defaults), c.pending);
        EXPECT_EQ(defaults->string(u"firstLaunchSheetPending"_s), c.storedAfter);
    }
}

TEST(FirstLaunch, AnAnswerIsTakenOnlyOnTheQuestionAndRecordedOnce)
{
    struct Case {
        const char* name;
        FirstLaunch::Step step;
        bool withFinish;
        bool taken;
    };
    const Case cases[] = {
        {"on the welcome page", FirstLaunch::Step::welcome, false, false},
        {"once closed", FirstLaunch::Step::closed, true, false},
        {"on the question, recorded here", FirstLaunch::Step::question, false, true},
        {"on the question, finished by the client", FirstLaunch::Step::question, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesFile file;
        const auto defaults = file.open();
        // Starts as owed, so that a recorded answer has something to clear and the other rows can
        // show that it stayed.
        defaults->setBoolean(u"firstLaunchSheetPending"_s, true);
        std::vector<HeardFrom> recorded;
        std::vector<HeardFrom> finished;
        std::vector<bool> pendingWhenRecorded;
        // Reads the preference at the moment of the call, which catches the order of storing and
        // recording; a look afterwards could not tell them apart.
        FirstLaunch::Recording recording{.record = [&](HeardFrom answer) {
            recorded.push_back(answer);
            pendingWhenRecorded.push_back(defaults->readsAsTrue(u"firstLaunchSheetPending"_s));
        }};
        // When finish is set it is called in place of record, so exactly one of the two lists may
        // fill.
        if (c.withFinish)
            recording.finish = [&](HeardFrom answer) { finished.push_back(answer); };
        FirstLaunch model(c.step, *defaults, recording);

        model.answer(HeardFrom::friend_);
        // Differs from the first answer so that a second one getting through would show: the first
        // closes the sheet, and the list must still hold friend_ alone.
        model.answer(HeardFrom::other);
        EXPECT_EQ(model.step(), c.taken ? FirstLaunch::Step::closed : c.step);
        const std::vector<HeardFrom> once = c.taken ? std::vector{HeardFrom::friend_} : std::vector<HeardFrom>{};
        EXPECT_EQ(c.withFinish ? finished : recorded, once);
        EXPECT_TRUE((c.withFinish ? recorded : finished).empty());
        if (c.taken && !c.withFinish) {
            // The sheet is stored as no longer owed before the event is recorded.
            EXPECT_EQ(pendingWhenRecorded, std::vector<bool>{false});
        }
        // Unanswered, or answered through the client, which stores it once the event is queued.
        if (!c.taken || c.withFinish) {
            EXPECT_TRUE(defaults->readsAsTrue(u"firstLaunchSheetPending"_s));
        }
    }
}

TEST(FirstLaunch, TheLegalPagesLiveUnderAnHttpsSiteRootAndNothingElseOpens)
{
    struct Case {
        QString root;
        std::optional<QUrl> privacy;
        std::optional<QUrl> terms;
    };
    // A root counts only with the https scheme, a host and a closing slash; the page name is then
    // appended, so /legal/ gives /legal/privacy. Any other root yields no link at all.
    const Case cases[] = {
        {u"https://corvane.example/"_s, QUrl(u"https://corvane.example/privacy"_s),
         QUrl(u"https://corvane.example/terms"_s)},
        {u"https://corvane.example/legal/"_s, QUrl(u"https://corvane.example/legal/privacy"_s),
         QUrl(u"https://corvane.example/legal/terms"_s)},
        {u"https://corvane.example"_s, std::nullopt, std::nullopt},
        {u"http://corvane.example/"_s, std::nullopt, std::nullopt},
        {u"https:///"_s, std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        EXPECT_EQ(legalLinkURL(LegalLink::privacy, c.root), c.privacy);
        EXPECT_EQ(legalLinkURL(LegalLink::terms, c.root), c.terms);

        PreferencesFile file;
        const auto defaults = file.open();
        std::vector<QUrl> opened;
        FirstLaunch model(
            FirstLaunch::Step::welcome, *defaults, {}, [&](const QUrl& url) { opened.push_back(url); }, c.root);
        // The same two addresses are tried against every root. With the /legal/ root even the
        // first is refused, since the privacy page there has another path.
        model.openURL(QUrl(u"https://corvane.example/privacy"_s));
        model.openURL(QUrl(u"https://elsewhere.example/terms"_s));
        EXPECT_EQ(opened,
                  c.privacy && c.root == u"https://corvane.example/"_s ? std::vector{*c.privacy} : std::vector<QUrl>{});
    }
}
