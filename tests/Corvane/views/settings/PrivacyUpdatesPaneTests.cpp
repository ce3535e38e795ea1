#include "Corvane/views/settings/PrivacyUpdatesPane.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsUpdates.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/views/ranges/StrengthGroupsEditorPanel.h"
#include "Corvane/views/ranges/StrengthGroupsPaneView.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// A checker whose check ends when the test says, recording what the pane asked of it.
class RecordingUpdateChecker final : public SettingsUpdateChecker {
public:
    std::optional<ReleaseInfo> newer() const override { return mNewer; }
    bool isNewerDeferred() const override { return false; }
    bool isOfferShown() const override { return mOfferShown; }
    void setOfferShown(bool shown) override
    {
        mOfferShown = shown;
        calls << u"offer %1"_s.arg(shown);
    }
    bool isChecking() const override { return static_cast<bool>(mDone); }
    std::optional<QDateTime> lastChecked() const override { return mLast; }
    bool checksAutomatically() const override { return mAutomatic; }
    void setChecksAutomatically(bool on) override
    {
        mAutomatic = on;
        calls << u"automatic %1"_s.arg(on);
        emit checkStateChanged();
    }
    std::optional<QString> runningVersion() const override { return version; }
    QString feedHost() const override { return u"corvane.example"_s; }
    std::optional<QUrl> downloadPage() const override { return QUrl(u"https://corvane.example/download?from=app"_s); }
    void open(const QUrl& url) override { calls << u"open "_s + url.toString(); }
    void check(std::function<void(CheckResult)> done) override
    {
        ++reads;
        mDone = std::move(done);
        emit checkStateChanged();
    }

    // The read ends: the checker clears its own flag, then answers.
    void finish(CheckResult result, std::optional<ReleaseInfo> release = std::nullopt)
    {
        auto done = std::exchange(mDone, {});
        if (result != CheckResult::failed)
            mLast = QDateTime(QDate(2024, 5, 1), QTime(14, 5));
        mNewer = result == CheckResult::newer ? release : std::nullopt;
        emit checkStateChanged();
        emit offerChanged();
        if (done)
            done(result);
    }

    std::optional<QString> version = u"1.4"_s;
    QStringList calls;
    int reads = 0;
    std::optional<ReleaseInfo> mNewer;
    std::optional<QDateTime> mLast;
    bool mOfferShown = true;
    bool mAutomatic = true;
    std::function<void(CheckResult)> mDone;
};

class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    bool isActive() const override { return true; }
    void recordAppOpenIfNewDay() override {}
    void flushAfterLastRecording(std::chrono::milliseconds) override {}
    void setSharesUsageData(bool share) override { shares.push_back(share); }
    std::vector<bool> shares;
};

class PrivacyUpdatesPaneTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        defaults = file.open();
        settings = std::make_unique<AppSettings>(*defaults, [](std::optional<AppSettings::Appearance>) {});
    }

    void TearDown() override
    {
        view.reset();
        usage.reset();
        settings.reset();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    void openOn(SettingsPane pane, std::shared_ptr<AnalyticsClient> analytics)
    {
        view.reset();
        if (!usage)
            usage = std::make_unique<SettingsUsageData>(
                *defaults, std::move(analytics), [this](const QUrl& url) { opened.push_back(url); },
                QUrl(u"https://corvane.example/privacy"_s));
        view = std::make_unique<CorvaneSettingsView>(
            CorvaneSettingsView::Services{*defaults, theme, u"corvane.example"_s});
        installSettingsPanes(*view, *settings,
                             {.spots = nullptr,
                              .undo = &UndoCenter::shared(),
                              .updates = &checker,
                              .usageData = usage.get(),
                              .now = [] { return QDateTime(QDate(2024, 5, 1), QTime(18, 0)); }});
        view->setPane(pane);
        view->resize(760, 560);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void openPrivacy() { openOn(SettingsPane::privacyUpdates, client); }

    SettingsUpdatesCard* updatesCard() const { return view->paneFrame()->findChild<SettingsUpdatesCard*>(); }
    SettingsUsageDataCard* usageCard() const { return view->paneFrame()->findChild<SettingsUsageDataCard*>(); }
    static bool shows(QWidget* widget) { return widget && widget->isVisibleTo(widget->window()); }
    static QAbstractButton* alertButton(ConfirmationAlert& alert, const QString& title)
    {
        if (QMessageBox* box = alert.box())
            for (QAbstractButton* button : box->buttons())
                if (button->text() == title)
                    return button;
        return nullptr;
    }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults;
    Theme theme{ThemeMode::light};
    std::unique_ptr<AppSettings> settings;
    RecordingUpdateChecker checker;
    std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
    std::unique_ptr<SettingsUsageData> usage;
    std::vector<QUrl> opened;
    std::unique_ptr<CorvaneSettingsView> view;
};

TEST_F(PrivacyUpdatesPaneTest, TheUsageSwitchHandsEachChangeToTheClientAndWritesNothingItself)
{
    openPrivacy();
    MacToggle* toggle = usageCard()->sharingSwitch();
    EXPECT_TRUE(usage->isSharingEnabled());
    EXPECT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(client->shares, (std::vector<bool>{false, true}));
    EXPECT_FALSE(defaults->contains(u"analyticsShareUsageData"_s));
    // A value equal to the shown one makes no call.
    usage->setSharingEnabled(true);
    EXPECT_EQ(client->shares.size(), 2u);
}

TEST_F(PrivacyUpdatesPaneTest, WithoutAClientTheSwitchStaysAsStored)
{
    defaults->setBoolean(u"analyticsShareUsageData"_s, false);
    openOn(SettingsPane::privacyUpdates, nullptr);
    MacToggle* toggle = usageCard()->sharingSwitch();
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(usage->isSharingEnabled());
    EXPECT_EQ(defaults->boolean(u"analyticsShareUsageData"_s), false);
}

TEST_F(PrivacyUpdatesPaneTest, TheUsageCardsWordsAndItsLinkOpenOnlyThePrivacyPage)
{
    openPrivacy();
    SettingsSection* section = usageCard()->section();
    EXPECT_EQ(section->headerTitle()->text(), u"USAGE DATA"_s);
    auto* row = section->findChild<SettingsRow*>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title()->text(), u"Share anonymous usage data"_s);
    EXPECT_EQ(row->caption()->text(), u"A random install ID and a few events: launches, updates, features used. Never "
                                      u"your spots, ranges, hands, name or email."_s);
    QLabel* link = usageCard()->privacyLink();
    EXPECT_FALSE(link->openExternalLinks());
    emit link->linkActivated(u"https://elsewhere.example/"_s);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(u"https://corvane.example/privacy"_s)});

    // No address: the words alone.
    SettingsUsageData without(*defaults, client, [this](const QUrl& url) { opened.push_back(url); }, std::nullopt);
    SettingsUsageDataCard plain(without, std::nullopt, theme);
    EXPECT_EQ(plain.privacyLink()->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain.privacyLink()->text(), u"Privacy policy"_s);
}

TEST_F(PrivacyUpdatesPaneTest, AQueryKeepsOnlyTheRowsItMatchesWashed)
{
    openPrivacy();
    view->setQuery(u"automatically"_s);
    ASSERT_TRUE(updatesCard());
    EXPECT_FALSE(updatesCard()->checkNowButton());
    ASSERT_TRUE(updatesCard()->automaticSwitch());
    auto* automaticRow = updatesCard()->findChild<SettingsRow*>();
    EXPECT_TRUE(automaticRow->wash());
    EXPECT_FALSE(usageCard());

    view->setQuery(u"download"_s);
    ASSERT_TRUE(updatesCard());
    EXPECT_TRUE(updatesCard()->checkNowButton());
    EXPECT_FALSE(updatesCard()->automaticSwitch());
    EXPECT_FALSE(usageCard());

    view->setQuery(u"analytics"_s);
    EXPECT_FALSE(updatesCard());
    ASSERT_TRUE(usageCard());
    EXPECT_TRUE(usageCard()->findChild<SettingsRow*>()->wash());

    view->setQuery(u"swatch"_s);
    EXPECT_EQ(view->pane(), SettingsPane::strengthGroups);
    EXPECT_TRUE(view->paneFrame()->findChild<StrengthGroupsPaneView*>());

    view->setQuery(u"qqqzzz"_s);
    EXPECT_FALSE(view->paneFrame()->findChild<StrengthGroupsPaneView*>());
    EXPECT_TRUE(view->noMatchNote());
}

TEST_F(PrivacyUpdatesPaneTest, ACheckShowsCheckingThenTheUpToDateAnswerAndTheDateOfTheCheck)
{
    openPrivacy();
    SettingsUpdatesCard* card = updatesCard();
    EXPECT_EQ(card->versionText(), u"Version 1.4"_s);
    EXPECT_FALSE(card->lastCheckedText());
    ASSERT_TRUE(shows(card->checkNowButton()));
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    EXPECT_TRUE(shows(card->checkingText()));
    EXPECT_FALSE(shows(card->checkNowButton()));
    EXPECT_FALSE(shows(card->downloadButton()));
    // A second press meanwhile reads nothing more.
    view->findChild<SettingsUpdates*>()->checkNow();
    EXPECT_EQ(checker.reads, 1);

    checker.finish(SettingsUpdateChecker::CheckResult::upToDate);
    QMessageBox* box = view->updatesAlert().box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), u"You’re up to date"_s);
    EXPECT_EQ(box->informativeText(), u"Corvane 1.4 is the newest version."_s);
    EXPECT_EQ(box->buttons().size(), 1);
    QTest::mouseClick(alertButton(view->updatesAlert(), u"OK"_s), Qt::LeftButton);
    EXPECT_TRUE(shows(card->checkNowButton()));
    ASSERT_TRUE(card->lastCheckedText());
    EXPECT_EQ(card->lastCheckedText()->text(), u"Last checked today at 2:05 PM."_s);

    checker.version.reset();
    card->refresh();
    EXPECT_EQ(card->versionText(), u"Version"_s);
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    checker.finish(SettingsUpdateChecker::CheckResult::upToDate);
    ASSERT_TRUE(view->updatesAlert().box());
    EXPECT_EQ(view->updatesAlert().box()->informativeText(), u"Corvane is the newest version."_s);
}

TEST_F(PrivacyUpdatesPaneTest, ANewerReleaseShowsReadyAndDownloadOpensOnlyTheDownloadPage)
{
    openPrivacy();
    SettingsUpdatesCard* card = updatesCard();
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    checker.finish(SettingsUpdateChecker::CheckResult::newer, ReleaseInfo{u"<b>2</b>"_s, {u"<i>note</i>"_s}});
    EXPECT_FALSE(view->updatesAlert().box());
    ASSERT_TRUE(shows(card->readyText()));
    EXPECT_EQ(card->readyText()->text(), u"<b>2</b> is ready"_s);
    EXPECT_EQ(card->readyText()->textFormat(), Qt::PlainText);
    ASSERT_TRUE(shows(card->downloadButton()));
    EXPECT_TRUE(card->downloadButton()->spec().isDefault);
    EXPECT_FALSE(shows(card->checkNowButton()));
    QTest::mouseClick(card->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(checker.calls, (QStringList{u"offer 0"_s, u"open https://corvane.example/download?from=app"_s}));
}

TEST_F(PrivacyUpdatesPaneTest, AFailedCheckSaysWhichHostDidNotAnswerAndKeepsTheLastDate)
{
    openPrivacy();
    SettingsUpdatesCard* card = updatesCard();
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    checker.finish(SettingsUpdateChecker::CheckResult::failed);
    ASSERT_TRUE(view->updatesAlert().box());
    EXPECT_EQ(view->updatesAlert().box()->text(), u"Corvane couldn’t check for updates"_s);
    EXPECT_EQ(view->updatesAlert().box()->informativeText(),
              u"corvane.example didn’t answer. Check your connection, then try again."_s);
    QTest::mouseClick(alertButton(view->updatesAlert(), u"OK"_s), Qt::LeftButton);
    EXPECT_FALSE(card->lastCheckedText());

    checker.mLast = QDateTime(QDate(2024, 4, 30), QTime(9, 30));
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    checker.finish(SettingsUpdateChecker::CheckResult::failed);
    ASSERT_TRUE(card->lastCheckedText());
    EXPECT_EQ(card->lastCheckedText()->text(), u"Last checked yesterday at 9:30 AM."_s);
}

TEST_F(PrivacyUpdatesPaneTest, TheAutomaticRowNamesTheHostAndItsSwitchGoesToTheChecker)
{
    openPrivacy();
    SettingsRow* row = updatesCard()->findChild<SettingsRow*>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title()->text(), u"Check for updates automatically"_s);
    EXPECT_EQ(row->caption()->text(), u"Once a day, Corvane asks corvane.example for its newest version number. Nothing "
                                      u"about you or your spots is sent."_s);
    EXPECT_TRUE(updatesCard()->automaticSwitch()->isChecked());
    QTest::mouseClick(updatesCard()->automaticSwitch(), Qt::LeftButton);
    EXPECT_EQ(checker.calls, QStringList{u"automatic 0"_s});
    EXPECT_FALSE(updatesCard()->automaticSwitch()->isChecked());

    // The build's own checker keeps the flag in the preferences.
    FeedlessUpdateChecker feedless(*defaults, u"1.4"_s, u"corvane.example"_s, {});
    EXPECT_TRUE(feedless.checksAutomatically());
    feedless.setChecksAutomatically(false);
    EXPECT_EQ(defaults->boolean(u"updatesCheckAutomatically"_s), false);
}

TEST_F(PrivacyUpdatesPaneTest, AWindowClosedDuringACheckShowsNoAnswerAndTheNextOneOffersCheckNow)
{
    openPrivacy();
    QTest::mouseClick(updatesCard()->checkNowButton(), Qt::LeftButton);
    view->hide();
    checker.finish(SettingsUpdateChecker::CheckResult::upToDate);
    EXPECT_FALSE(view->updatesAlert().box());
    EXPECT_FALSE(view->updatesAnswer());
    EXPECT_FALSE(checker.isChecking());
    openPrivacy();
    EXPECT_TRUE(shows(updatesCard()->checkNowButton()));
    // An answer for a window that is gone is dropped.
    QTest::mouseClick(updatesCard()->checkNowButton(), Qt::LeftButton);
    view.reset();
    checker.finish(SettingsUpdateChecker::CheckResult::failed);
    EXPECT_FALSE(checker.isChecking());
}

TEST_F(PrivacyUpdatesPaneTest, AFeedlessBuildsCheckFailsAtOnceWithoutAnyRead)
{
    FeedlessUpdateChecker feedless(*defaults, std::nullopt, u"corvane.example"_s, {});
    std::optional<SettingsUpdateChecker::CheckResult> result;
    feedless.check([&result](SettingsUpdateChecker::CheckResult answer) { result = answer; });
    EXPECT_FALSE(feedless.isChecking());
    EXPECT_TRUE(QTest::qWaitFor([&result] { return result.has_value(); }));
    EXPECT_EQ(result, SettingsUpdateChecker::CheckResult::failed);
    EXPECT_FALSE(feedless.lastChecked());
}

TEST(SettingsLastChecked, TheDateIsNamedTodayYesterdayOrInFull)
{
    const QDateTime now(QDate(2024, 5, 2), QTime(18, 0));
    const struct {
        QDateTime when;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 2), QTime(14, 5)), u"today at 2:05 PM"_s},
        {QDateTime(QDate(2024, 5, 1), QTime(0, 5)), u"yesterday at 12:05 AM"_s},
        {QDateTime(QDate(2024, 5, 1).addDays(-30), QTime(9, 30)), u"Apr 1, 2024 at 9:30 AM"_s},
        {QDateTime(QDate(2023, 5, 1), QTime(9, 30)), u"May 1, 2023 at 9:30 AM"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(lastCheckedDateText(each.when, now), each.text);
}

TEST_F(PrivacyUpdatesPaneTest, TheStrengthGroupsPaneShowsThePresetsAndOpensTheEditorOverTheWindow)
{
    openOn(SettingsPane::strengthGroups, client);
    auto* groups = view->paneFrame()->findChild<StrengthGroupsPaneView*>();
    ASSERT_TRUE(groups);
    EXPECT_FALSE(groups->content().preset.isEmpty());
    EXPECT_FALSE(groups->content().rows.empty());
    ASSERT_TRUE(groups->editButton());
    QTest::mouseClick(groups->editButton(), Qt::LeftButton);
    StrengthGroupsEditorPanel::Panel* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<StrengthGroupsEditorPanel::Panel*>(top); found && found->isVisible())
                panel = found;
        return panel != nullptr;
    }));
    EXPECT_EQ(panel->settingsWindow(), view->window());
    panel->close();
    delete panel;
}

} // namespace
