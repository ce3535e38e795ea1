/*
 * Drives an update checker through launches, scheduled wakes, help-menu checks and feed answers,
 * and asserts what it stores, offers and says. Most tests go through the rig: preferences are
 * written first, make() builds the checker from them, and each read of the feed then waits until
 * rig.answer() delivers a release or a failure. Time moves only when a test assigns rig.now.
 * Calling make() again on one rig acts as the next run, since the preferences outlive the checker.
 * Two tests build the checker by hand on a ReleaseFeed and the system clock, so they poll the
 * event loop instead of answering.
 */
#include "Corvane/app/window/TitleBar.h"
#include "Corvane/updates/UpdateChecker.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace updatestest;
using namespace Qt::StringLiterals;
using Kind = UpdateChecker::Outcome::Kind;

namespace {

class UpdateCheckerTest : public GuiTest {};

// Checks once and keeps what the check gave.
std::optional<UpdateChecker::Outcome> checkerTestCheck(UpdateCheckerRig& rig, const std::optional<ReleaseInfo>& answer)
{
    // Stays empty if the callback never ran, so comparing the result with an expected Outcome then
    // fails. The callback captures this local by reference, so it has to run before the function
    // returns.
    std::optional<UpdateChecker::Outcome> outcome;
    rig.checker().check([&outcome](const UpdateChecker::Outcome& given) { outcome = given; });
    // Has to follow check(): answer() hands the release only to reads that already wait, and with
    // none waiting it does nothing.
    rig.answer(answer);
    return outcome;
}

} // namespace

TEST_F(UpdateCheckerTest, TheLaunchStoresTheRunningVersionAndRecordsAnyChangeOfIt)
{
    struct Case {
        std::optional<QString> previous;
        std::optional<QString> running;
        bool recorded;
        bool shows;
    };
    // A first launch has no earlier version to report. Going from 1.2 to 1.3 is recorded and
    // shown, and the way back is recorded but not shown. The step from 1.2 to 1.2.0 is recorded
    // because the text changed, yet shows nothing because the version is no higher. Without a
    // running version neither happens.
    const std::vector<Case> cases{
        {std::nullopt, u"1.3"_s, false, false}, {u"1.2"_s, u"1.3"_s, true, true},
        {u"1.3"_s, u"1.2"_s, true, false},      {u"1.2"_s, u"1.2.0"_s, true, false},
        {u"1.2"_s, std::nullopt, false, false},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.previous.value_or(u"-"_s).toStdString() + " to " +
                     given.running.value_or(u"-"_s).toStdString());
        UpdateCheckerRig rig(given.running);
        // Plays the part of the previous run. The first case leaves the key absent, which differs
        // from storing an empty text.
        if (given.previous)
            rig.defaults().setString(u"updatesLastRunVersion"_s, *given.previous);
        UpdateChecker& checker = rig.make();
        checker.noteRunningVersion();
        // The old text is still available here although noteRunningVersion() has by now written
        // the new one over it in the preferences.
        EXPECT_EQ(checker.previousRunVersion(), given.previous);
        // Without a running version nothing is stored: the previous run's text stays.
        EXPECT_EQ(rig.defaults().string(u"updatesLastRunVersion"_s), given.running ? given.running : given.previous);
        if (given.recorded) {
            // An assertion that stops the test, because the lines below index the first event.
            ASSERT_EQ(rig.events.size(), 1u);
            EXPECT_EQ(rig.events[0].event, AnalyticsEvent::Case::updateInstalled);
            EXPECT_EQ(rig.events[0].from, given.previous->toStdString());
            EXPECT_EQ(rig.events[0].to, given.running->toStdString());
        } else {
            EXPECT_TRUE(rig.events.empty());
        }
        // No release is stored in these cases, so what waits after the step from 1.2 to 1.3 is the
        // toast, not a note.
        EXPECT_EQ(checker.pendingAfterUpdate().has_value(), given.shows);
    }
}

TEST_F(UpdateCheckerTest, PresentingMovesTheNoteOrTheToastOutOnce)
{
    UpdateCheckerRig noted;
    noted.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
    // The stored release is the version now running and has notes, which is what turns the message
    // into a note. The second rig stores no release and gets the toast.
    noted.defaults().setString(u"updatesLastRelease"_s, uR"({"version":"1.3","notes":["Faster"]})"_s);
    UpdateChecker& withNote = noted.make();
    withNote.noteRunningVersion();
    withNote.presentPendingAfterUpdate();
    ASSERT_TRUE(withNote.afterUpdateNote());
    EXPECT_EQ(withNote.afterUpdateNote()->news, QStringList{u"Faster"_s});
    EXPECT_FALSE(withNote.afterUpdateToast());
    // Presenting moves the message from pending to shown, so the pending slot is empty at once.
    EXPECT_FALSE(withNote.pendingAfterUpdate());
    withNote.clearAfterUpdateNote();
    // With the note cleared and nothing pending, presenting again must not bring the note back.
    withNote.presentPendingAfterUpdate();
    EXPECT_FALSE(withNote.afterUpdateNote());

    UpdateCheckerRig toasted;
    toasted.defaults().setString(u"updatesLastRunVersion"_s, u"1.2"_s);
    UpdateChecker& withToast = toasted.make();
    withToast.noteRunningVersion();
    withToast.presentPendingAfterUpdate();
    EXPECT_EQ(withToast.afterUpdateToast(), (ToastSpec{u"Updated to Corvane 1.3"_s, true}));
    EXPECT_FALSE(withToast.afterUpdateNote());
}

TEST_F(UpdateCheckerTest, CreationOffersAStoredNewerReleaseWithoutAskingTheFeed)
{
    UpdateCheckerRig rig;
    // storedForm() gives the text the checker itself writes after a read, so this is what a
    // previous run that saw 1.4 would have left.
    rig.defaults().setString(u"updatesLastRelease"_s, QString::fromUtf8(updatesRelease(u"1.4"_s).storedForm()));
    // Not a boolean, so the setting falls back to its default, which the check below shows to be
    // on.
    rig.defaults().setString(u"updatesCheckAutomatically"_s, u"maybe"_s);
    UpdateChecker& checker = rig.make();
    EXPECT_EQ(checker.newer(), updatesRelease(u"1.4"_s));
    EXPECT_EQ(rig.fetches, 0);
    EXPECT_TRUE(checker.checksAutomatically());

    // Now the stored release equals the running 1.3, so the next checker has nothing to offer.
    rig.defaults().setString(u"updatesLastRelease"_s, QString::fromUtf8(updatesRelease(u"1.3"_s).storedForm()));
    rig.defaults().setBoolean(u"updatesCheckAutomatically"_s, false);
    // make() destroys the earlier checker, so the reference taken above dangles from here on. That
    // is why the next line asks the rig for the current one.
    EXPECT_FALSE(rig.make().newer());
    EXPECT_FALSE(rig.checker().checksAutomatically());
}

TEST_F(UpdateCheckerTest, AReleaseReadIsStoredWithItsTimeAndAFailureChangesNothing)
{
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    const ReleaseInfo release = updatesRelease(u"1.4"_s, {u"Faster"_s});
    EXPECT_EQ(checkerTestCheck(rig, release), (UpdateChecker::Outcome{Kind::newer, release}));
    EXPECT_EQ(checker.newer(), release);
    EXPECT_EQ(checker.lastChecked(), rig.now);
    // The rig's clock starts at 14:05 UTC on 1 May 2024, and the time is stored as ISO text in
    // UTC.
    EXPECT_EQ(rig.defaults().string(u"updatesLastChecked"_s), u"2024-05-01T14:05:00Z"_s);
    EXPECT_EQ(rig.defaults().string(u"updatesLastRelease"_s), QString::fromUtf8(release.storedForm()));

    // Copied before the clock moves. After the failed read at 15:05 the last check must still say
    // 14:05, while the last attempt says 15:05.
    const QDateTime readAt = rig.now;
    rig.now = rig.now.addSecs(3600);
    EXPECT_EQ(checkerTestCheck(rig, std::nullopt), (UpdateChecker::Outcome{Kind::failed, std::nullopt}));
    EXPECT_EQ(checker.newer(), release);
    EXPECT_EQ(checker.lastChecked(), readAt);
    EXPECT_EQ(checker.lastAttempt(), rig.now);
    EXPECT_EQ(rig.defaults().string(u"updatesLastRelease"_s), QString::fromUtf8(release.storedForm()));
    // The stored time is read back by the next run.
    EXPECT_EQ(rig.make().lastChecked(), readAt);
}

TEST_F(UpdateCheckerTest, AFeedThatNamesNoNewerVersionClearsTheOffer)
{
    // An equal version, a lower one and a text that is no version. All three count as up to date,
    // not as a failed check.
    for (const QString& version : {u"1.3"_s, u"1.2"_s, u"abc"_s}) {
        SCOPED_TRACE(version.toStdString());
        UpdateCheckerRig rig;
        UpdateChecker& checker = rig.make();
        // Offers 1.4 first, so that the empty offer at the end proves a clearing and not just that
        // nothing was ever offered.
        checkerTestCheck(rig, updatesRelease(u"1.4"_s));
        ASSERT_TRUE(checker.newer());
        EXPECT_EQ(checkerTestCheck(rig, updatesRelease(version)),
                  (UpdateChecker::Outcome{Kind::upToDate, std::nullopt}));
        EXPECT_FALSE(checker.newer());
    }
}

TEST_F(UpdateCheckerTest, TheScheduleReadsAtOnceThenOnlyOnceTheLastAttemptIsADayOld)
{
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    checker.startSchedule();
    // The rig's scheduler only records the interval and keeps the wake-up. The first read
    // therefore comes from startSchedule() itself, before any wake.
    EXPECT_EQ(rig.intervals, (std::vector<std::chrono::seconds>{std::chrono::seconds(3600)}));
    EXPECT_EQ(rig.fetches, 1);
    // A scheduled read runs silently: isChecking() turns true for a read that checkNow() starts,
    // not for this one.
    EXPECT_FALSE(checker.isChecking());
    rig.answer(updatesRelease(u"1.4"_s));
    // A newer release found by the schedule neither opens the offer nor leaves an answer for the
    // help menu.
    EXPECT_FALSE(checker.isOfferShown());
    EXPECT_FALSE(checker.helpAnswer());

    const QDateTime first = rig.now;
    // 23 hours 59 minutes after the first attempt, one minute short of a day, so the wake reads
    // nothing.
    rig.now = first.addSecs(23 * 3600 + 59 * 60);
    rig.wake();
    EXPECT_EQ(rig.fetches, 1);
    // The next hourly wake, at 24 hours 59 minutes, is past the day and reads again.
    rig.now = first.addSecs(24 * 3600 + 59 * 60);
    rig.wake();
    EXPECT_EQ(rig.fetches, 2);
    // A failed read counts as an attempt too.
    rig.answer(std::nullopt);
    EXPECT_FALSE(checker.helpAnswer());
    // One hour after the failed read, but almost 26 hours after the last successful one. If only
    // successes counted, this wake would read the feed.
    rig.now = rig.now.addSecs(3600);
    rig.wake();
    EXPECT_EQ(rig.fetches, 2);

    // Starting twice must not register a second wake-up, nor read again while the last attempt is
    // an hour old.
    checker.startSchedule();
    EXPECT_EQ(rig.intervals.size(), 1u);
    EXPECT_EQ(rig.fetches, 2);
}

TEST_F(UpdateCheckerTest, WithAutomaticChecksOffOnlyTheHelpMenuReadsTheFeed)
{
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    checker.setChecksAutomatically(false);
    EXPECT_EQ(rig.defaults().boolean(u"updatesCheckAutomatically"_s), false);
    checker.startSchedule();
    // Two days of hourly wakes, twice the time after which the schedule would otherwise read.
    for (int hour = 0; hour < 48; ++hour) {
        rig.now = rig.now.addSecs(3600);
        rig.wake();
    }
    EXPECT_EQ(rig.fetches, 0);
    // A check the user asks for ignores the setting.
    checker.checkNow();
    EXPECT_EQ(rig.fetches, 1);
    EXPECT_TRUE(checker.isChecking());
    // A second ask while the first runs does nothing.
    checker.checkNow();
    EXPECT_EQ(rig.fetches, 1);
    rig.answer(std::nullopt);
    EXPECT_FALSE(checker.isChecking());
}

TEST_F(UpdateCheckerTest, TheHelpMenuAnswersWhyNothingIsOffered)
{
    const QList<Confirmation::Answer> ok{{u"OK"_s, Confirmation::Answer::Role::plain}};
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    checker.checkNow();
    rig.answer(std::nullopt);
    // The name in the message is the host of the rig's site, not its whole address.
    EXPECT_EQ(checker.helpAnswer(),
              (Confirmation{u"Corvane couldn\u2019t check for updates"_s,
                            u"corvane.example didn\u2019t answer. Check your connection, then try again."_s, ok}));
    checker.checkNow();
    // Starting a check drops the previous answer before the feed replies, so an old failure is not
    // shown beside a running check.
    EXPECT_FALSE(checker.helpAnswer());
    rig.answer(updatesRelease(u"1.3"_s));
    EXPECT_EQ(checker.helpAnswer(),
              (Confirmation{u"You\u2019re up to date"_s, u"Corvane 1.3 is the newest version."_s, ok}));
    checker.checkNow();
    rig.answer(updatesRelease(u"1.4"_s));
    // For a newer release the opened offer is the answer, so there is no dialog as well.
    EXPECT_FALSE(checker.helpAnswer());
    EXPECT_TRUE(checker.isOfferShown());

    UpdateCheckerRig unversioned(std::nullopt);
    UpdateChecker& bare = unversioned.make();
    EXPECT_EQ(bare.checkAnswer(bare.runningVersion(), {Kind::upToDate, std::nullopt})->message,
              u"Corvane is the newest version."_s);
    // A newer release never shows without a running version.
    bare.checkNow();
    // With no running version there is nothing to compare with, so even 9.9 is not offered.
    unversioned.answer(updatesRelease(u"9.9"_s));
    EXPECT_FALSE(bare.newer());
}

TEST_F(UpdateCheckerTest, ABuildWithoutAFeedRequestsNothingAndSaysSo)
{
    // The rig lends only its preferences here. It is declared before the checker, so the
    // preferences are destroyed after it.
    UpdateCheckerRig rig(u"1.3"_s, std::nullopt);
    UpdateChecker checker(UpdateChecker::Services{
        .feed = ReleaseFeed(std::nullopt, std::chrono::seconds(10)),
        .runningVersion = u"1.3"_s,
        .defaults = rig.defaults(),
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .analytics = {},
        .open = {},
        .site = std::nullopt,
    });
    EXPECT_FALSE(checker.siteDomain());
    EXPECT_FALSE(checker.downloadURL());
    checker.checkNow();
    // The answer comes through the event loop, so the test polls for up to five seconds. The
    // assertion also guards the dereference that follows.
    ASSERT_TRUE(QTest::qWaitFor([&checker] { return checker.helpAnswer().has_value(); }, 5000));
    EXPECT_EQ(checker.helpAnswer()->message, u"This build has no release feed to check."_s);
    EXPECT_FALSE(checker.lastChecked());
}

TEST_F(UpdateCheckerTest, LaterPutsTheVersionOffUntilAHigherOneOrAHelpCheck)
{
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    checkerTestCheck(rig, updatesRelease(u"1.4"_s));
    std::vector<TitleBar::Item> items = TitleBar::trailingItems(&checker);
    // The update button comes first among the trailing items while a release is offered and not
    // put off.
    ASSERT_EQ(items.front(), TitleBar::Item::update(u"1.4"_s));
    EXPECT_EQ(TitleBar::updateButtonText(items.front().version), u"Update 1.4"_s);

    TitleBar::pressUpdate(checker);
    EXPECT_TRUE(checker.isOfferShown());
    checker.later();
    EXPECT_FALSE(checker.isOfferShown());
    EXPECT_EQ(rig.defaults().string(u"updatesLaterVersion"_s), u"1.4"_s);
    // The release is still known as newer; only its button and its note are withheld.
    EXPECT_TRUE(checker.isNewerDeferred());
    EXPECT_NE(TitleBar::trailingItems(&checker).front().kind, TitleBar::Item::Kind::update);
    EXPECT_FALSE(checker.offerNote());

    // The next run keeps it put off; the automatic check finding it again too.
    UpdateChecker& next = rig.make();
    // A new checker on the same preferences. The reference named checker is dead from here on, so
    // the rest uses next.
    checkerTestCheck(rig, updatesRelease(u"1.4"_s));
    EXPECT_TRUE(next.isNewerDeferred());
    checkerTestCheck(rig, updatesRelease(u"1.5"_s));
    EXPECT_EQ(TitleBar::trailingItems(&next).front(), TitleBar::Item::update(u"1.5"_s));

    // The feed steps back to 1.4. It is still put off, so offering 1.5 in between did not erase
    // the stored version.
    checkerTestCheck(rig, updatesRelease(u"1.4"_s));
    ASSERT_TRUE(next.isNewerDeferred());
    // Asking from the help menu overrides the choice: the stored version is removed and the offer
    // opens.
    next.checkNow();
    rig.answer(updatesRelease(u"1.4"_s));
    EXPECT_FALSE(rig.defaults().contains(u"updatesLaterVersion"_s));
    EXPECT_FALSE(next.laterVersion());
    EXPECT_TRUE(next.isOfferShown());
}

TEST_F(UpdateCheckerTest, TheOfferNoteNamesBothVersionsAndWhereTheDownloadOpens)
{
    UpdateCheckerRig rig;
    UpdateChecker& checker = rig.make();
    // Four notes go in and the offer shows the first three.
    checkerTestCheck(rig, updatesRelease(u"1.5"_s, {u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_EQ(checker.offerNote(),
              (UpdateNote{u"Corvane 1.5 is ready"_s,
                          u"You have 1.3."_s,
                          {u"A"_s, u"B"_s, u"C"_s},
                          u"Download opens corvane.example in your browser. Quit Corvane, then install the new "
                          u"version in place of this one."_s}));
    checker.setOfferShown(true);
    checker.download();
    EXPECT_FALSE(checker.isOfferShown());
    EXPECT_EQ(rig.opened, (std::vector<QUrl>{QUrl(u"https://corvane.example/download?from=app"_s)}));
    // The rig samples the offer inside the open callback, so this proves that the offer closes
    // before the page is asked for, not just by the end of download().
    EXPECT_EQ(rig.offerShownWhenOpened, std::vector<bool>{false});

    UpdateCheckerRig siteless(u"1.3"_s, std::nullopt);
    UpdateChecker& bare = siteless.make();
    checkerTestCheck(siteless, updatesRelease(u"1.5"_s));
    // Without a site the caption loses the sentence naming where the download opens, and
    // download() has no page to ask for.
    EXPECT_EQ(bare.offerNote()->caption, u"Quit Corvane, then install the new version in place of this one."_s);
    bare.download();
    EXPECT_TRUE(siteless.opened.empty());
}

TEST_F(UpdateCheckerTest, AReadThatLandsAfterTheCheckerWentDoesNothing)
{
    UpdateCheckerRig rig;
    rig.make().checkNow();
    ASSERT_TRUE(rig.isFetching());
    // The rig still holds the callback of the read after the checker is gone. Answering it must
    // not reach into the destroyed object or store anything.
    rig.destroy();
    rig.answer(updatesRelease(u"1.4"_s));
    EXPECT_FALSE(rig.defaults().contains(u"updatesLastRelease"_s));
}

TEST_F(UpdateCheckerTest, AFileFeedWithoutASiteIsNamedByItsFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"feed.json"_s);
    const auto writeFeed = [&path](const QByteArray& bytes) {
        QFile file(path);
        // Inside a lambda this returns from the lambda only. A failed open marks the test as
        // failed, but the test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    writeFeed(R"({"version":"9.9","notes":["Faster imports"]})");
    UpdateCheckerRig rig(u"0.1"_s, std::nullopt);
    UpdateChecker checker(UpdateChecker::Services{
        .feed = ReleaseFeed(QUrl::fromLocalFile(path), std::chrono::seconds(10)),
        .runningVersion = u"0.1"_s,
        .defaults = rig.defaults(),
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .analytics = {},
        .open = {},
        .site = std::nullopt,
    });
    // With no site to name, the feed's own file name takes the place of the domain, also in the
    // failure message at the end.
    EXPECT_EQ(checker.siteDomain(), u"feed.json"_s);
    checker.startSchedule();
    ASSERT_TRUE(QTest::qWaitFor([&checker] { return checker.newer().has_value(); }, 5000));
    EXPECT_EQ(TitleBar::trailingItems(&checker).front(), TitleBar::Item::update(u"9.9"_s));

    writeFeed(R"({"version":"0.1"})");
    checker.checkNow();
    ASSERT_TRUE(QTest::qWaitFor([&checker] { return checker.helpAnswer().has_value(); }, 5000));
    EXPECT_EQ(checker.helpAnswer()->question, u"You\u2019re up to date"_s);
    EXPECT_EQ(checker.helpAnswer()->message, u"Corvane 0.1 is the newest version."_s);
    EXPECT_FALSE(checker.newer());

    QFile::remove(path);
    checker.checkNow();
    // The previous answer was also a help answer, so waiting for just any answer could end too
    // early. The condition asks for one with a different question.
    ASSERT_TRUE(QTest::qWaitFor(
        [&checker] { return checker.helpAnswer() && checker.helpAnswer()->question != u"You\u2019re up to date"_s; },
        5000));
    EXPECT_EQ(checker.helpAnswer()->message, u"feed.json didn\u2019t answer. Check your connection, then try again."_s);
}
