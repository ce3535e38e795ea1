/*
 * Drives the main window's commands and checks what they open, write or refuse. The fixture builds
 * a ContentView over fresh WindowModels with the sample spot seeded. The tests then post a Command
 * on the bus or call WindowCommands directly, and read the outcome from commands(), the tabs, the
 * store's counters, the beep count and the toast. Sheets that are deleted on a later turn of the
 * event loop are held in a QPointer and awaited until it turns null. The pending settings pane is
 * shared by the whole process, so the fixture clears it before and after a test.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/DroppedFiles.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/components/design/PushButton.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/home/HomeSearch.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/hands/HandTableOverlay.h"
#include "Corvane/views/home/QuickSwitcherView.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/RangeLibraryPresenter.h"
#include "Corvane/views/main/WindowCommands.h"
#include "Corvane/views/settings/CorvaneSettingsView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

// The main window's content over a library file with the sample spot; each request opens a new
// settings view, as a settings window that was closed.
class WindowCommandsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The request object outlives a single test, so a pane left pending by an earlier one
        // would decide which pane this test's settings view opens on.
        SettingsPaneRequests::shared().setPending(std::nullopt);
        // Made before the services, which take its raw pointer. The content built from them must
        // be gone before the library is.
        library = std::make_unique<RangeLibrary>(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults,
                                                 legacy);
        ContentView::Services services = models.services();
        services.library = library.get();
        services.openSettings = [this] {
            // Counts the calls, so a test can tell that a new view was asked for even when the
            // pane is the same as before. The assignment below builds the new view first and only
            // then destroys the old one.
            ++settingsOpened;
            settings = std::make_unique<CorvaneSettingsView>(
                CorvaneSettingsView::Services{*models.defaults, models.theme, {}});
            settings->show();
        };
        content = std::make_unique<ContentView>(services);
        content->resize(1240, 860);
        // The tabs get the same store that the seeding below writes to, so a test can open the
        // sample spot by its ID.
        content->tabs().setStore(models.store.get());
        // A fatal failure here makes gtest skip the test body but still run TearDown, which
        // therefore has to cope with a half-built fixture. Resetting an empty unique_ptr does
        // nothing, so it can.
        ASSERT_TRUE(SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [this] {
            return SampleSpot::make(models.executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
        }));
        content->show();
        content->activateWindow();
        // Keyboard focus belongs to the active window, and several tests send keys or check where
        // focus goes, so none starts before the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    }

    void TearDown() override
    {
        // Torn down against the order of building: the content's services hold the library's raw
        // pointer, and the library was built on the models' container and defaults, which stay
        // alive as members.
        settings.reset();
        content.reset();
        library.reset();
        SettingsPaneRequests::shared().setPending(std::nullopt);
        GuiTest::TearDown();
    }

    WindowCommands& commands() const { return content->commands(); }
    TabManager& tabs() const { return content->tabs(); }

    // Puts a named spot straight into the container's main context, past models.store. The refresh
    // at the end is what lets the store find a record it did not write itself.
    std::shared_ptr<SpotModel> storeSpot(const std::string& name)
    {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        models.container->mainContext().insert(spot);
        models.container->mainContext().save();
        models.store->refresh();
        return spot;
    }

    // Finds a button by its exact text, count and capitals included, such as “Delete 3 Spots”. The
    // result is null when the alert is not up or no button carries that title.
    static QAbstractButton* alertButton(ConfirmationAlert& alert, const QString& title)
    {
        if (QMessageBox* box = alert.box())
            for (QAbstractButton* button : box->buttons())
                if (button->text() == title)
                    return button;
        return nullptr;
    }

    // A toast that exists but is hidden counts as none, so a test can compare the result with a
    // whole Toast::Spec or with nullopt.
    std::optional<Toast::Spec> toast() const
    {
        return content->toastHost()->toast() && content->toastHost()->toast()->isVisible()
                   ? std::optional(content->toastHost()->toast()->spec())
                   : std::nullopt;
    }

    // Members are destroyed in reverse order of declaration, so models and legacy outlive the
    // library, the content and the settings view that are built from them.
    WindowModels models;
    MemoryKeyValueStore legacy;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<ContentView> content;
    std::unique_ptr<CorvaneSettingsView> settings;
    // The number of times the window asked for settings, not the number of views now open: there
    // is at most one of those.
    int settingsOpened = 0;
};

} // namespace

TEST_F(WindowCommandsTest, SettingsOpensOnANamedPaneAndTheRequestIsClearedOnceShown)
{
    // The title has to match exactly. “Preflop” and “Privacy & Updates” are found, while “preflop”
    // in lower case and the unknown “Colours” fall back to the appearance pane, just as an empty
    // argument does.
    const struct {
        QVariant argument;
        SettingsPane pane;
    } cases[] = {
        {u"Preflop"_s, SettingsPane::preflop},    {u"Privacy & Updates"_s, SettingsPane::privacyUpdates},
        {u"Colours"_s, SettingsPane::appearance}, {u"preflop"_s, SettingsPane::appearance},
        {QVariant(), SettingsPane::appearance},
    };
    int opened = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.argument.toString().toStdString());
        models.bus.post(Command::showSettingsWindow, entry.argument);
        EXPECT_EQ(settingsOpened, ++opened);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->pane(), entry.pane);
        // A request that stayed pending could carry over to the next view, and the cases that
        // expect the appearance pane would then open on the one named before them.
        EXPECT_EQ(SettingsPaneRequests::shared().pending(), std::nullopt);
    }
    // The menus post it bare.
    models.bus.post(Command::showSettingsWindow);
    EXPECT_EQ(settingsOpened, opened + 1);
    EXPECT_EQ(settings->pane(), SettingsPane::appearance);
}

TEST_F(WindowCommandsTest, OpenOnHomeFocusesTheSearchAndOnASpotShowsTheSwitcherForTheSeatBeingEdited)
{
    int focused = 0;
    // On Home the command is passed on as focusHomeSearch, so a listener of the test's own is
    // enough to count it. The count must still be 1 after the later post with a spot in front.
    models.bus.listen(Command::focusHomeSearch, content.get(), [&focused] { ++focused; });
    models.bus.post(Command::openCommand);
    EXPECT_EQ(focused, 1);
    EXPECT_FALSE(commands().switcher().isPresented());
    // Home needs no working range, so none is made. The same check turns true further down, once
    // the switcher has been opened on a spot.
    EXPECT_FALSE(library->findWorkingRange());

    tabs().open(sampleSpotID);
    tabs().activeSession()->setActiveCast(0);
    // Kept to compare with “greater than”: the test asks that opening the switcher refreshes the
    // store, not how many times it does so.
    const int refreshes = models.store->refreshCount();
    models.bus.post(Command::openCommand);
    EXPECT_EQ(focused, 1);
    EXPECT_GT(models.store->refreshCount(), refreshes);
    EXPECT_TRUE(library->findWorkingRange());
    ASSERT_TRUE(commands().switcher().isPresented());
    EXPECT_EQ(commands().switcher().panel().kind(), InWindowPanel::Kind::switcher);
    EXPECT_EQ(commands().switcher().panel().label(), u"Open"_s);
    ASSERT_TRUE(commands().switcherView());
    EXPECT_EQ(commands().switcherView()->editing(), u"Hero"_s);

    // The key goes to the editor inside the search field. The switcher is closed before the seat
    // changes, so that the second post has to open it anew and name the seat then being edited.
    QTest::keyClick(commands().switcherView()->field()->editor(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !commands().switcher().isPresented(); }));
    // Cast 0 is Hero and a villain's index is the villain's own number, so 2 has to read “Villain
    // 2”.
    tabs().activeSession()->setActiveCast(2);
    models.bus.post(Command::openCommand);
    ASSERT_TRUE(commands().switcherView());
    EXPECT_EQ(commands().switcherView()->editing(), u"Villain 2"_s);
}

TEST_F(WindowCommandsTest, TheRangeLibraryOpensUndimmedWithItsWorkingRangeMade)
{
    // The range must be missing to begin with, or finding it after the post would not show that
    // the command made it.
    ASSERT_FALSE(library->findWorkingRange());
    models.bus.post(Command::showRangeLibrary);
    EXPECT_TRUE(library->findWorkingRange());
    auto* presenter = content->findChild<RangeLibraryPresenter*>();
    ASSERT_TRUE(presenter);
    EXPECT_TRUE(presenter->anchor().isPresented());
    EXPECT_EQ(presenter->anchor().panel().kind(), InWindowPanel::Kind::sheet);
    EXPECT_EQ(presenter->anchor().panel().label(), u"Range Library"_s);
}

TEST_F(WindowCommandsTest, SaveSpotBeepsWithoutASpotWritesAStoredOneAndRaisesTheSheetForADraft)
{
    // With no tab open the two save commands differ: saving a spot beeps once, while saving a
    // range does nothing, so the count stays at 1 and no sheet is raised.
    models.bus.post(Command::saveSpot);
    EXPECT_EQ(models.beeps, 1);
    models.bus.post(Command::saveRange);
    EXPECT_EQ(models.beeps, 1);
    EXPECT_EQ(tabs().saveSheets(), SaveSheetPresentation{});

    tabs().open(sampleSpotID);
    // The sample spot already has a record, so saving writes it at once: the persist count rises,
    // a toast names the spot, and no further beep is heard.
    const int persisted = models.store->persistCount();
    models.bus.post(Command::saveSpot);
    EXPECT_EQ(models.beeps, 1);
    EXPECT_GT(models.store->persistCount(), persisted);
    EXPECT_EQ(toast(), (Toast::Spec{u"Saved “Pocket Jacks Meet the Ace (Again)”"_s, true}));

    // A new spot has no record yet, so the command raises a sheet instead of writing. The
    // presentation carries the draft's session ID, which ties the sheet to that tab.
    SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::saveSpot);
    EXPECT_EQ(tabs().saveSheets(), (SaveSheetPresentation{SaveSheetPresentation::Sheet::spot, draft.id()}));
    // Lowered by hand, so that the range sheet is raised from a state with no sheet up.
    tabs().setSaveSheets({});
    models.bus.post(Command::saveRange);
    EXPECT_EQ(tabs().saveSheets(), (SaveSheetPresentation{SaveSheetPresentation::Sheet::range, draft.id()}));
    EXPECT_EQ(models.beeps, 1);
}

TEST_F(WindowCommandsTest, AFailedSaveShowsOnlyTheBandLine)
{
    tabs().open(sampleSpotID);
    // Swapped in after the fixture has seeded the sample and the tab is open, so what fails is a
    // save made from here on.
    models.store->calls.save = [](ModelContext&) { throw std::runtime_error("disk full"); };
    models.bus.post(Command::saveSpot);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !models.band.alerts().empty(); }));
    // Checked once the band has its alert: a failed save must give neither the “Saved” toast nor a
    // beep, so the failure is told in one place.
    EXPECT_EQ(toast(), std::nullopt);
    EXPECT_EQ(models.beeps, 0);
}

TEST_F(WindowCommandsTest, TheDeleteQuestionsCountAndNameWhatGoes)
{
    const struct {
        // The row with 1 checks that three words change together: “spot” in the question, “it” in
        // the message and “Spot” on the button. The row with 10000 checks the thousands separator,
        // 10,000, in both the question and the button.
        std::int64_t count;
        QString question, message, destructive;
    } counts[] = {
        {3, u"Delete 3 spots?"_s, u"This removes them everywhere and cannot be undone."_s, u"Delete 3 Spots"_s},
        {1, u"Delete 1 spot?"_s, u"This removes it everywhere and cannot be undone."_s, u"Delete 1 Spot"_s},
        {2, u"Delete 2 spots?"_s, u"This removes them everywhere and cannot be undone."_s, u"Delete 2 Spots"_s},
        {10000, u"Delete 10,000 spots?"_s, u"This removes them everywhere and cannot be undone."_s,
         u"Delete 10,000 Spots"_s},
    };
    using Role = Confirmation::Answer::Role;
    for (const auto& entry : counts) {
        const Confirmation asked = HomeSearch::deleteSpotsConfirmation(entry.count);
        EXPECT_EQ(asked.question, entry.question);
        EXPECT_EQ(asked.message, entry.message);
        // The lists are compared in order, so the destructive answer must come first and Cancel
        // second, each with its own role.
        EXPECT_EQ(asked.answers,
                  (QList<Confirmation::Answer>{{entry.destructive, Role::destructive}, {u"Cancel"_s, Role::cancel}}));
    }
    const Confirmation one = HomeSearch::deleteSpotPrompt(u"River study"_s);
    EXPECT_EQ(one.question, u"Delete “River study”?"_s);
    EXPECT_EQ(one.message, u"This removes the spot everywhere and cannot be undone."_s);
    EXPECT_EQ(one.answers,
              (QList<Confirmation::Answer>{{u"Delete"_s, Role::destructive}, {u"Cancel"_s, Role::cancel}}));
    // An empty name still has to give a readable question, so “Untitled” stands in for it.
    EXPECT_EQ(HomeSearch::deleteSpotPrompt({}).question, u"Delete “Untitled”?"_s);
}

TEST_F(WindowCommandsTest, ConfirmingASelectionDeletesEachSpotAndClosesItsTabsWhileCancelKeepsThem)
{
    const std::vector<std::shared_ptr<SpotModel>> spots{storeSpot("Flop"), storeSpot("Turn"), storeSpot("River")};
    commands().confirmDelete(spots);
    ASSERT_TRUE(commands().deleteSelectionAlert().box());
    EXPECT_EQ(commands().deleteSelectionAlert().box()->text(), u"Delete 3 spots?"_s);
    // Cancel must clear the held selection as well as close the box, or the spots would stay
    // marked for deletion with no question on screen.
    QTest::mouseClick(alertButton(commands().deleteSelectionAlert(), u"Cancel"_s), Qt::LeftButton);
    EXPECT_TRUE(commands().deleteSelection().empty());
    EXPECT_FALSE(commands().deleteSelectionAlert().box());
    for (const auto& spot : spots)
        EXPECT_TRUE(models.store->spotModel(spot->id()));

    // Just one of the three spots gets a tab, so the confirmed delete has to take the open session
    // from 1 to 0 while also removing two spots that have none.
    tabs().open(spots[1]->id());
    ASSERT_EQ(tabs().sessions().size(), 1u);
    commands().confirmDelete(spots);
    QAbstractButton* destroy = alertButton(commands().deleteSelectionAlert(), u"Delete 3 Spots"_s);
    ASSERT_TRUE(destroy);
    QTest::mouseClick(destroy, Qt::LeftButton);
    EXPECT_TRUE(commands().deleteSelection().empty());
    EXPECT_TRUE(tabs().sessions().empty());
    for (const auto& spot : spots)
        EXPECT_FALSE(models.store->spotModel(spot->id()));
}

TEST_F(WindowCommandsTest, DeletingOneSpotAsksByNameAndReturnNeverConfirms)
{
    const std::shared_ptr<SpotModel> spot = storeSpot("");
    commands().confirmDelete(spot);
    QMessageBox* box = commands().deleteAlert().box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), u"Delete “Untitled”?"_s);
    EXPECT_EQ(box->informativeText(), u"This removes the spot everywhere and cannot be undone."_s);
    // Return is sent to the box itself and must act as a refusal: the box closes, the target is
    // cleared and the spot is still in the store.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(commands().deleteAlert().box());
    EXPECT_FALSE(commands().deleteTarget());
    EXPECT_TRUE(models.store->spotModel(spot->id()));

    tabs().open(spot->id());
    commands().confirmDelete(spot);
    // The confirmed path needs the button itself to be clicked. With the spot open in a tab, the
    // record, the tab and the held target must all be gone afterwards.
    QTest::mouseClick(alertButton(commands().deleteAlert(), u"Delete"_s), Qt::LeftButton);
    EXPECT_FALSE(models.store->spotModel(spot->id()));
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_FALSE(commands().deleteTarget());
}

TEST_F(WindowCommandsTest, TheImportSheetIsPreloadedWithTheURLItWasGivenAndForgetsItWhenDismissed)
{
    // The test never writes hands.txt, as what it compares is the URL passed along and not
    // anything read from the file.
    const QUrl file = QUrl::fromLocalFile(models.dir.filePath(u"hands.txt"_s));
    models.bus.post(Command::importHandHistory, file);
    QPointer<HHImportSheet> sheet = commands().importSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->preloadURL(), file);
    EXPECT_EQ(commands().importURL(), file);

    QTest::keyClick(sheet, Qt::Key_Escape);
    // The URL is forgotten as soon as Escape is handled, while the sheet itself is deleted later,
    // hence the wait that follows.
    EXPECT_EQ(commands().importURL(), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }));

    // Posted without an argument this time: a sheet that still showed hands.txt would mean the
    // last import had leaked into the new one.
    models.bus.post(Command::importHandHistory);
    ASSERT_TRUE(commands().importSheet());
    EXPECT_EQ(commands().importSheet()->preloadURL(), std::nullopt);
}

TEST_F(WindowCommandsTest, TheHandSetupStartsAtSixAndItsStartOpensTheNewSpotInATab)
{
    struct Case {
        int steps;
        QString name;
    };
    // The steps count from six seats: one up gives 7-max and four down give 2-max, and the new
    // spot's name shows the result.
    for (const Case& c :
         {Case{0, u"New hand · 6-max"_s}, Case{1, u"New hand · 7-max"_s}, Case{-4, u"New hand · 2-max"_s}}) {
        SCOPED_TRACE(c.name.toStdString());
        // Taken anew in each round, because the tabs opened by earlier rounds stay open.
        const std::size_t before = tabs().sessions().size();
        // A count staged beforehand must not show through: the command starts at 6 whatever was
        // held. The next test covers openHandEntry(), which keeps the held count.
        commands().stageHandEntry(9);
        models.bus.post(Command::newHandEntry);
        QPointer<HandEntrySetupSheet> sheet = commands().handEntrySheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->editor().setup().handed, 6);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

        for (int step = 0; step < std::abs(c.steps); ++step)
            QTest::mouseClick(c.steps > 0 ? sheet->moreButton() : sheet->fewerButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->startButton(), Qt::LeftButton);
        ASSERT_EQ(tabs().sessions().size(), before + 1);
        SpotSession* opened = tabs().activeSession();
        // A spot ID means the session is already backed by a record, and the store is asked for
        // that record below. This differs from a plain new spot, which stays a draft until it is
        // saved.
        ASSERT_TRUE(opened && opened->spotID());
        EXPECT_EQ(opened->name(), c.name);
        EXPECT_TRUE(opened->handEntryOpen());
        EXPECT_TRUE(models.store->spotModel(*opened->spotID()));
        // The old sheet has to be gone before the next round posts again, so that handEntrySheet()
        // cannot hand back the one just used.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }));
    }

    // Escape on a new sheet opens nothing.
    const std::size_t before = tabs().sessions().size();
    models.bus.post(Command::newHandEntry);
    QPointer<HandEntrySetupSheet> sheet = commands().handEntrySheet();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }));
    EXPECT_EQ(tabs().sessions().size(), before);
}

TEST_F(WindowCommandsTest, AStagedHandSetupOpensWithItsCountAndAnUnstagedOneWithTheHeldCount)
{
    commands().stageHandEntry(4);
    commands().openHandEntry();
    QPointer<HandEntrySetupSheet> sheet = commands().handEntrySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->editor().setup().handed, 4);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet; }));

    // Opened again with nothing staged: the 4 outlives the Escape, since dismissing the sheet does
    // not reset the held count.
    commands().openHandEntry();
    ASSERT_TRUE(commands().handEntrySheet());
    EXPECT_EQ(commands().handEntrySheet()->editor().setup().handed, 4);
}

TEST_F(WindowCommandsTest, TheFullTableCoversTheWindowOnASpotAndClosesByItsControlOrATabSwitch)
{
    // Without a spot in front the command opens nothing, and the overlay pointer stays null.
    models.bus.post(Command::openHandTableLarge);
    EXPECT_FALSE(commands().handTableOverlay());

    // The full table shows a played hand: the sample spot gets one.
    SpotReplayStore::Plan plan;
    plan.bigBlindChips = 100;
    plan.players = {{"hero", 1, "BTN", 10000, true, {"Ah", "Kd"}, {}}, {"villain", 2, "BB", 8000, false, {}, {}}};
    plan.streets = {{HHStreet::preflop, {}, 150, {}}};
    SpotReplayStore::attach(plan, *models.store->spotModel(sampleSpotID), *models.store, true);
    tabs().open(sampleSpotID);
    models.bus.post(Command::openHandTableLarge);
    HandTableOverlay* overlay = commands().handTableOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), content->rect());
    EXPECT_EQ(overlay->card()->geometry().center(), content->rect().center());
    // The overlay must follow the window while it is open; geometry taken once on opening would
    // leave part of the larger window uncovered.
    content->resize(1400, 900);
    EXPECT_EQ(overlay->geometry(), content->rect());

    // The close comes on the next turn, after the click has returned.
    QTest::mouseClick(overlay->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !commands().showsHandTableLarge() && !commands().handTableOverlay(); }));

    models.bus.post(Command::openHandTableLarge);
    ASSERT_TRUE(commands().handTableOverlay());
    // No tab is in front after this. Unlike the close button, the switch takes the overlay down
    // before the call returns, so the checks do not wait.
    tabs().setActiveID(std::nullopt);
    EXPECT_FALSE(commands().handTableOverlay());
    EXPECT_FALSE(commands().showsHandTableLarge());
}
