/*
 * Tests the privacy and updates pane and the strength groups pane, partly in a real settings
 * window and partly with cards built on their own to stand for other kinds of build. In the
 * window, a click runs from the switch through the SettingsUsageData model to a recording client,
 * and the tests read what arrived there. Links go to a callback that notes the address, so no
 * browser opens. The window, the usage model and the update checker share one preferences file, so
 * a stored value must be written before openOn for the pane to start from it.
 */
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
#include "Corvane/views/settings/PrivacyUpdatesPane.h"
#include "Corvane/views/settings/SettingsPaneFrame.h"
#include "Corvane/views/settings/SettingsPanes.h"
#include "Corvane/views/settings/SettingsRow.h"
#include "Corvane/views/settings/SettingsSection.h"
#include "Corvane/views/settings/SettingsText.h"
#include "Corvane/views/settings/SettingsUpdatesCard.h"
#include "Corvane/views/settings/SettingsUsageDataCard.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"
#include "tests/Corvane/updates/UpdateCheckerRig.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// Sends nothing and notes each sharing choice in order. It does not write the preference either,
// which lets a test see whether the pane does so by itself.
class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    bool isActive() const override { return active; }
    void recordAppOpenIfNewDay() override {}
    void flushAfterLastRecording(std::chrono::milliseconds) override {}
    void setSharesUsageData(bool share) override { shares.push_back(share); }
    std::vector<bool> shares;
    // Tells the usage model whether this build sends data at all; set it before the model is made.
    bool active = true;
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

    // The window goes first, then the usage model, the settings and the update checker it was
    // built over. The shared pane request is cleared so that the next test's window does not start
    // from it.
    void TearDown() override
    {
        view.reset();
        usage.reset();
        settings.reset();
        rig.destroy();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    // Opens a new window on the given pane. The usage model is made on the first call and kept, so
    // a client passed to a later call in the same test has no effect. A null client stands for a
    // build without analytics.
    void openOn(SettingsPane pane, std::shared_ptr<AnalyticsClient> analytics)
    {
        view.reset();
        if (!usage)
            usage = std::make_unique<SettingsUsageData>(
                *defaults, std::move(analytics), [this](const QUrl& url) { opened.push_back(url); },
                QUrl(u"https://corvane.example/privacy"_s));
        view = std::make_unique<CorvaneSettingsView>(
            CorvaneSettingsView::Services{*defaults, theme, u"corvane.example"_s});
        installSettingsPanes(
            *view, *settings,
            {.spots = nullptr, .undo = &UndoCenter::shared(), .updates = &checker(), .usageData = usage.get()});
        view->setPane(pane);
        view->resize(760, 560);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void openPrivacy() { openOn(SettingsPane::privacyUpdates, client); }

    // Both cards are looked up on each call because a search query can take them out of the pane;
    // null then means the card is not there.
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
    // The pane's updates card is the window's own; its workings have tests of their own.
    updatestest::UpdateCheckerRig rig;
    // Made on first use and then reused, so a window opened again in the same test works with the
    // same checker.
    UpdateChecker& checker()
    {
        if (!madeChecker)
            madeChecker = &rig.make();
        return *madeChecker;
    }
    UpdateChecker* madeChecker = nullptr;
    std::shared_ptr<RecordingAnalyticsClient> client = std::make_shared<RecordingAnalyticsClient>();
    std::unique_ptr<SettingsUsageData> usage;
    // Addresses the usage model asked to open, in order.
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
    // The switch starts on, so the first click hands over false and the second true.
    EXPECT_EQ(client->shares, (std::vector<bool>{false, true}));
    // Storing the choice is left to the client, and the recording one does not store it, so the
    // key must still be missing.
    EXPECT_FALSE(defaults->contains(u"analyticsShareUsageData"_s));
    // A value equal to the shown one makes no call.
    usage->setSharingEnabled(true);
    EXPECT_EQ(client->shares.size(), 2u);
}

TEST_F(PrivacyUpdatesPaneTest, WithoutAClientTheSwitchStaysAsStored)
{
    // The default is on, so false is stored first to tell a kept value from the default.
    defaults->setBoolean(u"analyticsShareUsageData"_s, false);
    openOn(SettingsPane::privacyUpdates, nullptr);
    MacToggle* toggle = usageCard()->sharingSwitch();
    EXPECT_FALSE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    // With no client to take the change, the switch must fall back to the stored value instead of
    // showing a choice that nobody received.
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
    // With this off, the label does not open an address itself but emits linkActivated, and the
    // model decides what to open.
    EXPECT_FALSE(link->openExternalLinks());
    // A foreign address is sent on purpose: the model must ignore it and open its own privacy
    // page.
    emit link->linkActivated(u"https://elsewhere.example/"_s);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(u"https://corvane.example/privacy"_s)});

    // No address: a plain line that says there is no page.
    SettingsUsageData without(
        *defaults, client, [this](const QUrl& url) { opened.push_back(url); }, std::nullopt);
    SettingsUsageDataCard plain(without, std::nullopt, theme);
    EXPECT_EQ(plain.privacyLink()->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain.privacyLink()->text(), u"This build has no privacy policy page."_s);
}

TEST_F(PrivacyUpdatesPaneTest, ABuildThatSendsOrChecksNothingSaysSoAndShowsItsSwitchesOffAndDisabled)
{
    // The usage-data card, by what the build sends and whether it has a privacy page.
    struct Case {
        bool sends;
        bool page;
        // Text the link line must contain; with a page it is just the visible words, since the
        // label may hold markup around them.
        QString footer;
    };
    const Case cases[] = {
        {true, true, u"Privacy policy"_s},
        {true, false, u"This build has no privacy policy page."_s},
        {false, false, u"This build sends no usage data. It has no privacy policy page."_s},
        {false, true, u"Privacy policy"_s},
    };
    for (const Case& c : cases) {
        // Two cases have the same footer, so the trace also says whether the build sends.
        SCOPED_TRACE((c.footer + (c.sends ? u" / sends"_s : u" / silent"_s)).toStdString());
        auto silent = std::make_shared<RecordingAnalyticsClient>();
        silent->active = c.sends;
        SettingsUsageData model(
            *defaults, silent, [](const QUrl&) {},
            c.page ? std::optional(QUrl(u"https://corvane.example/privacy"_s)) : std::nullopt);
        SettingsUsageDataCard card(model, std::nullopt, theme);
        // No stored choice exists at this point, so whether the switch is on depends on the build
        // alone.
        EXPECT_EQ(card.sharingSwitch()->options().isEnabled, c.sends);
        EXPECT_EQ(card.sharingSwitch()->isChecked(), c.sends) << "sharing is on by default";
        EXPECT_EQ(card.sharingSwitch()->options().whyDisabled,
                  c.sends ? std::nullopt : std::optional(u"This build sends no usage data."_s));
        EXPECT_TRUE(card.privacyLink()->text().contains(c.footer));
        // A screen reader gets the plain words in either case, not the markup of a link.
        EXPECT_EQ(card.privacyLink()->accessibleName(), c.page ? u"Privacy policy"_s : c.footer);
    }

    // The automatic check of a build without a release feed: off, disabled, and saying why.
    updatestest::UpdateCheckerRig noSite(u"1.3"_s, std::nullopt);
    UpdateChecker& unfed = noSite.make();
    // Checked first so that the switch shown off below can be put down to the missing feed and not
    // to the stored setting.
    ASSERT_TRUE(unfed.checksAutomatically()) << "the stored default is on";
    SettingsUpdates answers(unfed);
    SettingsUpdatesCard card(unfed, answers, {}, theme);
    ASSERT_TRUE(card.automaticSwitch());
    EXPECT_FALSE(card.automaticSwitch()->isChecked());
    EXPECT_FALSE(card.automaticSwitch()->options().isEnabled);
    EXPECT_EQ(card.automaticSwitch()->options().whyDisabled, u"This build has no release feed to check."_s);
    EXPECT_EQ(card.automaticRow()->caption()->text(), SettingsUpdatesCard::noFeedCaption());
    // A click on the disabled switch must change nothing.
    QTest::mouseClick(card.automaticSwitch(), Qt::LeftButton);
    EXPECT_FALSE(card.automaticSwitch()->isChecked());

    // With a feed the switch is the stored flag's, and can be turned off.
    openPrivacy();
    MacToggle* fed = updatesCard()->automaticSwitch();
    EXPECT_TRUE(fed->isChecked());
    EXPECT_TRUE(fed->options().isEnabled);
}

TEST_F(PrivacyUpdatesPaneTest, AQueryKeepsOnlyTheRowsItMatchesWashed)
{
    openPrivacy();
    // The query leaves the automatic row alone: the card stays, its other button is gone, and the
    // usage card disappears altogether.
    view->setQuery(u"automatically"_s);
    ASSERT_TRUE(updatesCard());
    EXPECT_FALSE(updatesCard()->checkNowButton());
    ASSERT_TRUE(updatesCard()->automaticSwitch());
    auto* automaticRow = updatesCard()->findChild<SettingsRow*>();
    EXPECT_TRUE(automaticRow->wash());
    EXPECT_FALSE(usageCard());

    // The reverse case in the same card: the check button's row matches and the automatic one does
    // not.
    view->setQuery(u"download"_s);
    ASSERT_TRUE(updatesCard());
    EXPECT_TRUE(updatesCard()->checkNowButton());
    EXPECT_FALSE(updatesCard()->automaticSwitch());
    EXPECT_FALSE(usageCard());

    view->setQuery(u"analytics"_s);
    EXPECT_FALSE(updatesCard());
    ASSERT_TRUE(usageCard());
    EXPECT_TRUE(usageCard()->findChild<SettingsRow*>()->wash());

    // Nothing on this pane matches, so the window moves to the pane that does.
    view->setQuery(u"swatch"_s);
    EXPECT_EQ(view->pane(), SettingsPane::strengthGroups);
    EXPECT_TRUE(view->paneFrame()->findChild<StrengthGroupsPaneView*>());

    // With no match in any pane, the content gives way to a note.
    view->setQuery(u"qqqzzz"_s);
    EXPECT_FALSE(view->paneFrame()->findChild<StrengthGroupsPaneView*>());
    EXPECT_TRUE(view->noMatchNote());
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
    // The editor is a window of its own and not a child inside the pane, so it is searched among
    // the application's top-level widgets, with a wait because it may appear only after the click
    // has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<StrengthGroupsEditorPanel::Panel*>(top); found && found->isVisible())
                panel = found;
        return panel != nullptr;
    }));
    EXPECT_EQ(panel->settingsWindow(), view->window());
    panel->close();
    // The test deletes the panel itself, before TearDown destroys the settings window that the
    // panel refers to.
    delete panel;
}

} // namespace
