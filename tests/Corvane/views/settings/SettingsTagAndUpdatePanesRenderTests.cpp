/*
 * Draws the Home and Privacy & Updates panes, with their in-between states and alerts, into PNG
 * files for light and dark at scales 1.0 and 1.5. The spots are stored once and shared by the
 * rounds; each round builds its own preferences, theme, update checker and host window, then steps
 * one view through the states, saving a picture after each. A second view without a site address
 * replaces it for the last picture, so a round saves 10 and the whole test 40. Order matters,
 * since each state is undone before the next is set up.
 */
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/PrivacyUpdatesPane.h"
#include "Corvane/views/settings/SettingsPaneContext.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsUpdatesCard.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Reports itself active, so the usage data has a working client behind it, while its recording
// calls do nothing and drawing the pane sends nothing.
class RenderedAnalyticsClient final : public AnalyticsClient {
public:
    bool isActive() const override { return true; }
    void recordAppOpenIfNewDay() override {}
    void flushAfterLastRecording(std::chrono::milliseconds) override {}
    void setSharesUsageData(bool) override {}
};

using TagAndUpdatePanesRender = spotstoretest::SpotStoreTest;

TEST_F(TagAndUpdatePanesRender, TheHomeAndPrivacyPanesTheirStatesAndAlertsInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    SettingsPaneRequests::shared().setPending(std::nullopt);
    // Two spots carry the same tag in different case, and one tag is spelled like markup, so the
    // pictures show how the pane counts the first and whether the second is drawn as plain text.
    storedSpot("One", {"Bluff", "river"});
    storedSpot("Two", {"bluff", "<b>cooler</b>"});
    store->refresh();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        for (double scale : {1.0, 1.5}) {
            preferencestest::PreferencesFile file;
            const std::unique_ptr<Preferences> defaults = file.open();
            defaults->setStringList(u"homeKnownTags"_s, {u"Flop draw"_s});
            // One archived tag is still on a stored spot and the other is on none, so the pane is
            // drawn with both kinds.
            defaults->setStringList(u"homeArchivedTags"_s, {u"<b>cooler</b>"_s, u"Old"_s});
            Theme theme(mode);
            AppSettings settings(*defaults, [](std::optional<AppSettings::Appearance>) {});
            // Declared before host, so the checker outlives the view that is handed a pointer to
            // it.
            updatestest::UpdateCheckerRig rig;
            UpdateChecker& checker = rig.make();
            SettingsUsageData usage(*defaults, std::make_shared<RenderedAnalyticsClient>(), {},
                                    QUrl(u"https://corvane.example/privacy"_s));
            QWidget host;
            WorkspaceContext context(&host);
            context.setScale(scale);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* view = new CorvaneSettingsView({*defaults, theme, u"corvane.example"_s});
            layout->addWidget(view);
            installSettingsPanes(*view, settings,
                                 {.spots = store.get(), .undo = nullptr, .updates = &checker, .usageData = &usage});
            host.resize(760, 640);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            const auto path = [&](const QString& what) {
                return folder.filePath(u"settings-%1-%2@%3.png"_s.arg(what).arg(QString::fromLatin1(name)).arg(scale));
            };
            const auto save = [&](const QString& what) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(host.grab().toImage().save(path(what))) << path(what).toStdString();
            };
            // An alert is grabbed from its own box, not through host. The lambda returns nothing,
            // as ASSERT_TRUE inside it requires.
            const auto saveAlert = [&](ConfirmationAlert& alert, const QString& what) {
                QCoreApplication::processEvents();
                ASSERT_TRUE(alert.box());
                EXPECT_TRUE(alert.box()->grab().toImage().save(path(what)));
            };

            view->choosePane(SettingsPane::home);
            save(u"home"_s);
            auto* manager = view->paneFrame()->findChild<HomeTagManager*>();
            ASSERT_TRUE(manager);
            manager->startRename(u"river"_s);
            save(u"home-renaming"_s);
            ASSERT_TRUE(manager->renameField());
            // Every line lies inside the pane's column.
            const QWidget* column = view->paneFrame()->column();
            // The field's position is mapped into the column, because its own geometry is relative
            // to its parent.
            const QRect field(manager->renameField()->mapTo(column, QPoint()), manager->renameField()->size());
            EXPECT_TRUE(column->rect().contains(field));
            // The rename is dropped before the archive prompt is raised, so the two states don't
            // mix.
            manager->cancelRename();
            manager->archive({u"Bluff"_s, 2});
            saveAlert(view->context().archiveAlert(), u"home-archive-alert"_s);
            // Clearing the prompt leaves the question unanswered, so the tag isn't confirmed for
            // archiving and the next alert is drawn alone.
            view->context().setArchivePrompt(std::nullopt);
            manager->deleteForGood({u"<b>cooler</b>"_s, 1});
            saveAlert(view->context().deleteAlert(), u"home-delete-alert"_s);
            view->context().setDeletePrompt(std::nullopt);

            view->choosePane(SettingsPane::privacyUpdates);
            save(u"privacy-check-now"_s);
            auto* updatesCard = view->paneFrame()->findChild<SettingsUpdatesCard*>();
            ASSERT_TRUE(updatesCard && updatesCard->checkNowButton());
            // The check stays unanswered until rig.answer is called below, which leaves time to
            // draw the checking state.
            QTest::mouseClick(updatesCard->checkNowButton(), Qt::LeftButton);
            save(u"privacy-checking"_s);
            rig.answer(ReleaseInfo{u"1.5"_s, {}});
            save(u"privacy-ready"_s);
            // The failure alert is put up directly through the context, so no failing check has to
            // be played out.
            view->context().setUpdatesAnswer(
                Confirmation{.question = u"Corvane couldn\u2019t check for updates"_s,
                             .message = u"corvane.example didn\u2019t answer. Check your connection, then try again."_s,
                             .answers = {{u"OK"_s, Confirmation::Answer::Role::plain}}});
            saveAlert(view->context().updatesAlert(), u"privacy-failed-alert"_s);
            view->context().setUpdatesAnswer(std::nullopt);
            view->setQuery(u"automatically"_s);
            save(u"privacy-washed"_s);
            view->setQuery(QString());

            // A build without a site: no release feed to check and no usage data to send.
            updatestest::UpdateCheckerRig unfedRig(u"1.3"_s, std::nullopt);
            // The silent variant has neither a client nor a privacy address, matching the empty
            // site name given to the new view.
            SettingsUsageData silent(*defaults, nullptr, {}, std::nullopt);
            // Deleting the view also takes it out of host's layout, so the new one doesn't share
            // the window with it.
            delete view;
            view = new CorvaneSettingsView({*defaults, theme, QString()});
            layout->addWidget(view);
            installSettingsPanes(
                *view, settings,
                {.spots = store.get(), .undo = nullptr, .updates = &unfedRig.make(), .usageData = &silent});
            view->choosePane(SettingsPane::privacyUpdates);
            save(u"privacy-no-site"_s);
            // unfedRig and silent are declared after host and so are destroyed before it. Left to
            // host, this view would outlive the objects it was given.
            delete view;
        }
    }
}

} // namespace
