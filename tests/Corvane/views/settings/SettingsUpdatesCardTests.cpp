#include "Corvane/app/SettingsPane.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacToggle.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/settings/SettingsUpdates.h"
#include "Corvane/settings/SettingsWords.h"
#include "Corvane/updates/UpdateChecker.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/SettingsUpdatesCard.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/LoopbackHttpServer.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"
#include "tests/Corvane/views/settings/SettingsPaneFill.h"

#include <QLabel>
#include <QMessageBox>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using namespace updatestest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using EndKind = SettingsUpdatesState::VersionEnd::Kind;

namespace {

const QTimeZone settingsUpdatesZone(2 * 3600);
const QString settingsUpdatesCaption =
    u"Once a day, Corvane asks corvane.example for its newest version number. Nothing about you or your spots is "
    u"sent."_s;

// 2:05 PM in the test's zone.
QDateTime settingsUpdatesNow()
{
    return QDateTime(QDate(2024, 5, 1), QTime(14, 5), settingsUpdatesZone);
}

class SettingsUpdatesCardTest : public GuiTest {
protected:
    void TearDown() override
    {
        window.reset();
        view.reset();
        pane.reset();
        served.reset();
        rig.destroy();
        GuiTest::TearDown();
    }

    SettingsUpdatesCard& showCard(UpdateChecker& checker, bool showsVersion = true, bool showsAutomatic = true)
    {
        pane = std::make_unique<SettingsUpdates>(checker);
        window = std::make_unique<QWidget>();
        auto* card = new SettingsUpdatesCard(checker, *pane,
                                             {.showsVersion = showsVersion,
                                              .showsAutomatic = showsAutomatic,
                                              .versionWash = std::nullopt,
                                              .automaticWash = std::nullopt,
                                              .automaticCaption = settingsUpdatesCaption,
                                              .now = [] { return settingsUpdatesNow(); },
                                              .zone = settingsUpdatesZone},
                                             theme, window.get());
        window->resize(560, 300);
        card->resize(560, card->sizeHint().height());
        window->show();
        QCoreApplication::processEvents();
        return *card;
    }

    // A checker whose feed is on this test's 127.0.0.1 server, or on a port nobody answers.
    UpdateChecker& servedChecker(std::optional<QByteArray> body)
    {
        std::uint16_t port = 0;
        if (body) {
            served = std::make_unique<LoopbackHttpServer>(
                [body = *body](const SeenHttpRequest&) { return HttpAnswer::status(200, body); });
            port = served->port();
        } else {
            QTcpServer closed;
            closed.listen(QHostAddress(QHostAddress::LocalHost), 0);
            port = std::uint16_t(closed.serverPort());
        }
        const Endpoint site = Endpoint::loopback(port);
        checker = std::make_unique<UpdateChecker>(UpdateChecker::Services{
            .feed = ReleaseFeed(site.at(u"release.json"_s), 10s),
            .runningVersion = u"1.3"_s,
            .defaults = rig.defaults(),
            .now = [] { return settingsUpdatesNow(); },
            .analytics = {},
            .open = {},
            .site = site,
        });
        return *checker;
    }

    Theme theme{ThemeMode::light};
    UpdateCheckerRig rig;
    std::unique_ptr<LoopbackHttpServer> served;
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<SettingsUpdates> pane;
    std::unique_ptr<CorvaneSettingsView> view;
    std::unique_ptr<QWidget> window;
};

} // namespace

TEST(SettingsUpdatesDates, TheFooterSaysTodayAndYesterdayInLowerCase)
{
    const QDateTime now = settingsUpdatesNow();
    const std::vector<std::pair<QDateTime, QString>> cases{
        {now, u"today at 2:05 PM"_s},
        {QDateTime(QDate(2024, 4, 30), QTime(9, 30), settingsUpdatesZone), u"yesterday at 9:30 AM"_s},
        {QDateTime(QDate(2024, 4, 29), QTime(0, 5), settingsUpdatesZone), u"Apr 29, 2024 at 12:05 AM"_s},
        {QDateTime(QDate(2023, 12, 1), QTime(12, 0), settingsUpdatesZone), u"Dec 1, 2023 at 12:00 PM"_s},
        // 23:30 UTC is the next morning in the zone.
        {QDateTime(QDate(2024, 4, 30), QTime(23, 30), Qt::UTC), u"today at 1:30 AM"_s},
    };
    for (const auto& [when, text] : cases)
        EXPECT_EQ(SettingsUpdatesState::dateText(when, now, settingsUpdatesZone), text) << text.toStdString();
}

TEST_F(SettingsUpdatesCardTest, TheVersionRowShowsTheVersionAndWhatCanBeDoneNext)
{
    rig.now = settingsUpdatesNow();
    UpdateChecker& updates = rig.make();
    SettingsUpdatesCard& card = showCard(updates);
    EXPECT_EQ(card.section()->title(), u"Updates"_s);
    ASSERT_TRUE(card.versionLine() && card.versionText());
    EXPECT_EQ(card.versionLine()->text() + card.versionText()->text(), u"Version 1.3"_s);
    EXPECT_EQ(card.versionText()->color(), Palette::textSecondary);
    ASSERT_TRUE(card.checkNowButton());
    EXPECT_EQ(card.checkNowButton()->text(), u"Check Now"_s);
    EXPECT_FALSE(card.checkNowButton()->spec().isDefault);
    EXPECT_FALSE(card.section()->footer());
    EXPECT_GE(card.versionRow()->content()->height(), 22);

    // A user's check shows that it runs and offers no button.
    updates.checkNow();
    EXPECT_EQ(card.state().end.kind, EndKind::checking);
    ASSERT_TRUE(card.endText());
    EXPECT_EQ(card.endText()->text(), u"Checking\u2026"_s);
    EXPECT_FALSE(card.checkNowButton());
    rig.answer(updatesRelease(u"1.4"_s));

    ASSERT_TRUE(card.endText() && card.downloadButton());
    EXPECT_EQ(card.endText()->text(), u"1.4 is ready"_s);
    EXPECT_TRUE(card.downloadButton()->spec().isDefault);
    ASSERT_TRUE(card.section()->footer());
    EXPECT_EQ(card.section()->footer()->findChild<QLabel*>()->text(), u"Last checked today at 2:05 PM."_s);
    // Put off in the offer, the row still names it; Download closes the offer and opens the page.
    updates.later();
    EXPECT_EQ(card.state().end, (SettingsUpdatesState::VersionEnd{EndKind::ready, u"1.4"_s}));
    updates.setOfferShown(true);
    QTest::mouseClick(card.downloadButton(), Qt::LeftButton);
    EXPECT_EQ(rig.opened, (std::vector<QUrl>{QUrl(u"https://corvane.example/download?from=app"_s)}));
    EXPECT_EQ(rig.offerShownWhenOpened, std::vector<bool>{false});

    UpdateCheckerRig unversioned(std::nullopt);
    SettingsUpdatesCard& bare = showCard(unversioned.make());
    EXPECT_EQ(bare.versionLine()->text(), u"Version"_s);
    EXPECT_FALSE(bare.versionText());
    window.reset();
}

TEST_F(SettingsUpdatesCardTest, TheSwitchRowStoresTheDailyCheck)
{
    UpdateChecker& updates = rig.make();
    SettingsUpdatesCard& card = showCard(updates);
    ASSERT_TRUE(card.automaticRow() && card.automaticSwitch());
    EXPECT_EQ(card.automaticRow()->title()->text(), u"Check for updates automatically"_s);
    EXPECT_EQ(card.automaticRow()->caption()->text(), settingsUpdatesCaption);
    EXPECT_TRUE(card.automaticSwitch()->isChecked());
    QTest::mouseClick(card.automaticSwitch(), Qt::LeftButton, {},
                      card.automaticSwitch()->indicatorRect().center().toPoint());
    EXPECT_EQ(rig.defaults().boolean(u"updatesCheckAutomatically"_s), false);
    EXPECT_FALSE(updates.checksAutomatically());
    EXPECT_FALSE(card.automaticSwitch()->isChecked());
}

TEST_F(SettingsUpdatesCardTest, CheckNowAgainstALoopbackFeedAnswersOnlyWhenNothingIsNewer)
{
    // The server is down: the check fails and the footer keeps its time.
    {
        UpdateChecker& down = servedChecker(std::nullopt);
        SettingsUpdatesCard& card = showCard(down);
        QTest::mouseClick(card.checkNowButton(), Qt::LeftButton);
        EXPECT_TRUE(card.endText() && card.endText()->text() == u"Checking\u2026"_s);
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->answer().has_value(); }, 20000));
        EXPECT_EQ(pane->answer()->question, u"Corvane couldn\u2019t check for updates"_s);
        EXPECT_TRUE(card.checkNowButton());
        EXPECT_FALSE(card.section()->footer());
    }
    // Up to date: one OK, the footer at now.
    {
        UpdateChecker& current = servedChecker(R"({"version":"1.3","notes":[]})");
        SettingsUpdatesCard& card = showCard(current);
        QTest::mouseClick(card.checkNowButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->answer().has_value(); }, 20000));
        EXPECT_EQ(pane->answer()->question, u"You\u2019re up to date"_s);
        EXPECT_EQ(pane->answer()->answers.size(), 1);
        ASSERT_TRUE(card.section()->footer());
        EXPECT_EQ(card.section()->footer()->findChild<QLabel*>()->text(), u"Last checked today at 2:05 PM."_s);
        EXPECT_EQ(served->requests().size(), 1u);
    }
    // Newer, with 1.4 put off earlier: no answer, the row says it is ready, the offer stays shut
    // and the version stays put off.
    {
        rig.defaults().setString(u"updatesLaterVersion"_s, u"1.4"_s);
        UpdateChecker& newer = servedChecker(R"({"version":"1.4","notes":["Faster"]})");
        SettingsUpdatesCard& card = showCard(newer);
        QTest::mouseClick(card.checkNowButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&card] { return card.state().end.kind == EndKind::ready; }, 20000));
        EXPECT_FALSE(pane->answer());
        EXPECT_FALSE(newer.isOfferShown());
        EXPECT_TRUE(newer.isNewerDeferred());
        EXPECT_EQ(rig.defaults().string(u"updatesLaterVersion"_s), u"1.4"_s);
    }
}

TEST_F(SettingsUpdatesCardTest, TheSearchPlacesTheRowsItAdmitsAndTheAnswerShowsAsTheWindowsAlert)
{
    UpdateChecker& updates = rig.make();
    updates.check();
    rig.answer(updatesRelease(u"1.3"_s));
    view = std::make_unique<CorvaneSettingsView>(
        CorvaneSettingsView::Services{rig.defaults(), theme, u"corvane.example"_s});
    view->setPaneContent(SettingsPane::privacyUpdates,
                         SettingsPaneFill::of([&updates](SettingsPaneFrame& frame, SettingsPaneContext& shown) {
                             addSettingsUpdatesCard(frame, shown, updates);
                         }));
    view->setPane(SettingsPane::privacyUpdates);
    view->resize(760, 600);
    view->show();
    QCoreApplication::processEvents();
    SettingsUpdatesCard* card = view->findChild<SettingsUpdatesCard*>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->versionRow());
    EXPECT_TRUE(card->automaticRow());
    EXPECT_EQ(card->automaticRow()->caption()->text(), settingsUpdatesCaption);

    view->setQuery(u"automatically"_s);
    QCoreApplication::processEvents();
    card = view->findChild<SettingsUpdatesCard*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->section()->title(), u"Updates"_s);
    EXPECT_FALSE(card->versionRow());
    EXPECT_TRUE(card->automaticRow());
    EXPECT_TRUE(card->automaticRow()->wash());
    EXPECT_TRUE(card->section()->footer());

    view->setQuery(u"check now"_s);
    QCoreApplication::processEvents();
    card = view->findChild<SettingsUpdatesCard*>();
    ASSERT_TRUE(card && card->versionRow() && card->checkNowButton());
    EXPECT_FALSE(card->automaticRow());
    QTest::mouseClick(card->checkNowButton(), Qt::LeftButton);
    rig.answer(std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view->context().updatesAlert().box() && view->context().updatesAlert().box()->isVisible(); }));
    EXPECT_EQ(view->context().updatesAlert().box()->text(), u"Corvane couldn\u2019t check for updates"_s);
}
