#include "Corvane/app/AppSettings.h"
#include "Corvane/app/DelegateServices.h"
#include "Corvane/app/SettingsPane.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/platform/Preferences.h"
#include "Corvane/settings/SettingsUpdates.h"
#include "Corvane/settings/SettingsUsageData.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "Corvane/views/settings/HomePane.h"
#include "Corvane/views/settings/PrivacyUpdatesPane.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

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

// A checker whose state the render sets by hand.
class RenderedUpdateChecker final : public SettingsUpdateChecker {
public:
    std::optional<ReleaseInfo> newer() const override { return release; }
    bool isNewerDeferred() const override { return false; }
    bool isOfferShown() const override { return false; }
    void setOfferShown(bool) override {}
    bool isChecking() const override { return checking; }
    std::optional<QDateTime> lastChecked() const override { return last; }
    bool checksAutomatically() const override { return true; }
    void setChecksAutomatically(bool) override {}
    std::optional<QString> runningVersion() const override { return u"1.4"_s; }
    QString feedHost() const override { return u"corvane.example"_s; }
    std::optional<QUrl> downloadPage() const override { return std::nullopt; }
    void open(const QUrl&) override {}
    void check(std::function<void(CheckResult)> done) override { done(CheckResult::failed); }

    void set(bool isChecking, std::optional<ReleaseInfo> newer, std::optional<QDateTime> date)
    {
        checking = isChecking;
        release = std::move(newer);
        last = date;
        emit checkStateChanged();
    }

    bool checking = false;
    std::optional<ReleaseInfo> release;
    std::optional<QDateTime> last;
};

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
    storedSpot("One", {"Bluff", "river"});
    storedSpot("Two", {"bluff", "<b>cooler</b>"});
    store->refresh();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        for (double scale : {1.0, 1.5}) {
            preferencestest::PreferencesFile file;
            const std::unique_ptr<Preferences> defaults = file.open();
            defaults->setStringList(u"homeKnownTags"_s, {u"Flop draw"_s});
            defaults->setStringList(u"homeArchivedTags"_s, {u"<b>cooler</b>"_s, u"Old"_s});
            Theme theme(mode);
            AppSettings settings(*defaults, [](std::optional<AppSettings::Appearance>) {});
            RenderedUpdateChecker checker;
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
                                 {.spots = store.get(),
                                  .undo = nullptr,
                                  .updates = &checker,
                                  .usageData = &usage,
                                  .now = [] { return QDateTime(QDate(2024, 5, 1), QTime(18, 0)); }});
            host.resize(760, 640);
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            const auto path = [&](const QString& what) {
                return folder.filePath(
                    u"settings-%1-%2@%3.png"_s.arg(what).arg(QString::fromLatin1(name)).arg(scale));
            };
            const auto save = [&](const QString& what) {
                QCoreApplication::processEvents();
                EXPECT_TRUE(host.grab().toImage().save(path(what))) << path(what).toStdString();
            };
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
            const QRect field(manager->renameField()->mapTo(column, QPoint()), manager->renameField()->size());
            EXPECT_TRUE(column->rect().contains(field));
            manager->cancelRename();
            manager->archive({u"Bluff"_s, 2});
            saveAlert(view->archiveAlert(), u"home-archive-alert"_s);
            view->setArchivePrompt(std::nullopt);
            manager->deleteForGood({u"<b>cooler</b>"_s, 1});
            saveAlert(view->deleteAlert(), u"home-delete-alert"_s);
            view->setDeletePrompt(std::nullopt);

            view->choosePane(SettingsPane::privacyUpdates);
            save(u"privacy-check-now"_s);
            checker.set(true, std::nullopt, QDateTime(QDate(2024, 5, 1), QTime(14, 5)));
            save(u"privacy-checking"_s);
            checker.set(false, ReleaseInfo{u"1.5"_s, {}}, QDateTime(QDate(2024, 5, 1), QTime(14, 5)));
            save(u"privacy-ready"_s);
            view->setUpdatesAnswer(Confirmation{
                .question = u"Corvane couldn\u2019t check for updates"_s,
                .message = u"corvane.example didn\u2019t answer. Check your connection, then try again."_s,
                .answers = {{u"OK"_s, Confirmation::Answer::Role::plain}}});
            saveAlert(view->updatesAlert(), u"privacy-failed-alert"_s);
            view->setUpdatesAnswer(std::nullopt);
            view->setQuery(u"automatically"_s);
            save(u"privacy-washed"_s);
            view->setQuery(QString());
        }
    }
}

} // namespace
