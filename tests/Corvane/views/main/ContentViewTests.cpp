/*
 * Drives the whole shell, a ContentView over a set of window models, the way a user would: through
 * bus commands, clicks and keys. The tests follow how the active tab decides the page in front,
 * the keyboard focus, the undo manager and the menus, and what closing a tab does to the spot
 * behind it. Others cover the alert band, the row geometry and scaling, the tour's start, the file
 * dialogs and rendered pictures. Focus is checked after a turn of the event loop, and tests that
 * need it first make the window active.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/menu/MenuAvailability.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/components/design/Banner.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/Note.h"
#include "Corvane/components/design/SpotTabStrip.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/spots/UndoCenter.h"
#include "Corvane/views/home/HomeBlocksView.h"
#include "Corvane/views/home/HomeEntryEditing.h"
#include "Corvane/views/home/SpotTagEditor.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;
using StoreStartup::AlertTier;

namespace {

// The order counts: the tests find the information at index 0 of the band's lines and the lock's
// error at index 1.
const std::vector<StoreStartup::Alert> startupAlerts{
    {AlertTier::info, "An earlier library was set aside in ~/.local/share/Corvane/Backups/quarantine-20261217-040000. "
                      "Your spots from before are in it."},
    {AlertTier::error, "Corvane could not lock this library, so it cannot tell whether another copy of Corvane has "
                       "it open. Run only one at a time."},
};

class ContentViewTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        view = std::make_unique<ContentView>(models.services());
        view->resize(1240, 860);
        // The tabs get their store separately from the services, so a test that builds its own
        // ContentView has to make this call too.
        view->tabs().setStore(models.store.get());
    }
    void TearDown() override
    {
        // The view goes before the base teardown and before the models it was built on. The
        // pointer may already be empty, as some tests release or reset it themselves.
        view.reset();
        GuiTest::TearDown();
    }

    TabManager& tabs() const { return view->tabs(); }

    void showActive()
    {
        view->show();
        view->activateWindow();
        // A failed ASSERT returns only from this helper, which is why it returns void; the calling
        // test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    std::shared_ptr<SpotModel> storedSpot(const std::string& name)
    {
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName(name);
        models.container->mainContext().insert(spot);
        models.container->mainContext().save();
        // The record went in through the container's context and not through the store, so the
        // store has to read it in before its lists and lookups are used.
        models.store->refresh();
        return spot;
    }

    // A draft with a range on the Hero seat.
    SpotSession& editedDraft()
    {
        SpotSession& draft = tabs().newSpot(SpotStartsWith::hero);
        // This is the edit that makes closing ask. Without it the draft counts as untouched and
        // its tab closes at once.
        draft.heroModel().fillAll(1.0);
        return draft;
    }

    QMessageBox* alertBox() const { return view->draftCloseAlert().box(); }

    // Goes through the buttons of the open alert, so a draft must be asking when this is called.
    // The title has to match exactly, down to the single ellipsis character in “Save…”, and null
    // means that there is no such button.
    QAbstractButton* answer(const QString& title) const
    {
        for (QAbstractButton* button : alertBox()->buttons())
            if (button->text() == title)
                return button;
        return nullptr;
    }

    std::vector<Uuid> order() const
    {
        // The IDs are copied in tab order, so a list taken before a tab closes can still be
        // compared afterwards.
        std::vector<Uuid> ids;
        for (const auto& session : tabs().sessions())
            ids.push_back(session->id());
        return ids;
    }

    WindowModels models;
    std::unique_ptr<ContentView> view;
};

} // namespace

TEST_F(ContentViewTest, TheBandShowsErrorsAsRisksAndInformationAsNotesAndDismissesByTheCross)
{
    view->show();
    EXPECT_FALSE(view->alertBand()->isVisible());
    EXPECT_EQ(view->header()->height(), HeaderBar::barHeight);

    // Passing true adds a third alert, for a library held only in memory, after the two given
    // here.
    models.band.postStartupAlerts(startupAlerts, true);
    ASSERT_TRUE(view->alertBand()->isVisible());
    const std::vector<BannerStack::Line>& lines = view->alertBand()->lines();
    ASSERT_EQ(lines.size(), 3u);
    using Kind = BannerStack::Line::Kind;
    EXPECT_EQ(lines[0].kind, Kind::note);
    EXPECT_TRUE(lines[0].dismissible);
    EXPECT_EQ(lines[1].kind, Kind::risk);
    EXPECT_TRUE(lines[1].dismissible);
    // The library in memory: a risk with no cross.
    EXPECT_EQ(lines[2].kind, Kind::risk);
    EXPECT_FALSE(lines[2].dismissible);
    EXPECT_EQ(lines[2].message.toStdString(), models.band.alerts()[2].message);

    // The lock's risk goes by its cross; the band's model loses it.
    const Uuid lock = lines[1].id;
    // The rows stand in another order than the lines: the lock's alert is lines[1], yet its banner
    // is in rows[0].
    const auto rows = view->alertBand()->rows();
    ASSERT_EQ(rows.size(), 3u);
    auto* banner = rows[0]->findChild<Banner*>();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->dismissButton());
    QTest::mouseClick(banner->dismissButton(), Qt::LeftButton);
    // The click reaches the model first: its alerts go from three to two, and the band's lines
    // follow.
    EXPECT_EQ(models.band.alerts().size(), 2u);
    for (const StoreAlert& alert : models.band.alerts())
        EXPECT_NE(alert.id, lock);
    EXPECT_EQ(view->alertBand()->lines().size(), 2u);
}

TEST_F(ContentViewTest, RunsItsStartupHookOnceAndMarksItsFirstPaint)
{
    int shown = 0;
    int painted = 0;
    QObject::connect(view.get(), &ContentView::firstShown, [&] { ++shown; });
    QObject::connect(view.get(), &ContentView::firstPainted, [&] { ++painted; });
    view->resize(400, 300);
    // The second round shows the same view again after a hide, so a hook run on each show would
    // count 2. The wait ends at once there, since painted is already 1.
    for (int round = 0; round < 2; ++round) {
        view->show();
        QElapsedTimer waited;
        waited.start();
        // A hang guard: a loaded machine paints late, not never.
        while (painted == 0 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Asks for one more paint while the view is showing, so a signal sent with each paint
        // would be counted again.
        view->update();
        QCoreApplication::processEvents();
        view->hide();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(painted, 1);
}

TEST_F(ContentViewTest, TheMainWindowClosesOnlyOnceTheQuitLetsItThrough)
{
    bool mayClose = false;
    // The fixture gives up its view here, so TearDown finds an empty pointer and the test must not
    // use view from now on. The lambda reads mayClose by reference, which lets the same window
    // refuse first and agree later.
    MainWindow window(view.release(), [&] { return mayClose; });
    int requests = 0;
    QObject::connect(&window, &MainWindow::quitRequested, [&] { ++requests; });
    window.show();
    // A refused close leaves the window up and sends quitRequested instead. The close that is let
    // through sends nothing, so the count stays at 1 to the end.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(requests, 1);
    mayClose = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(requests, 1);
}

TEST_F(ContentViewTest, StacksHeaderBandTabStripDividerAndPageAndScalesTheTabStripRow)
{
    // The band must have something to show, or it would be hidden and have no place of its own
    // between the header and the tab strip. Passing false leaves out the alert for a library in
    // memory.
    models.band.postStartupAlerts(startupAlerts, false);
    view->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->tabStripRow()->isVisible());
    EXPECT_EQ(view->tabStrip()->parentWidget(), view->tabStripRow());
    const std::vector<const QWidget*> rows{view->header(), view->alertBand(), view->tabStripRow(), view->page()};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(rows[i]->y(), rows[i - 1]->y());
    }
    EXPECT_EQ(view->header()->y(), 0);
    // One divider pixel between the tab strip row and the page.
    EXPECT_EQ(view->page()->y(), view->tabStripRow()->geometry().bottom() + 2);
    EXPECT_EQ(view->page()->geometry().bottom(), 859);
    EXPECT_EQ(view->tabStripRow()->height(), 34);
    EXPECT_EQ(view->currentPage(), view->homePage());

    // A window taller than 1050 and wider than 949 scales the workspace; the header stays.
    view->resize(2400, 1260);
    QCoreApplication::processEvents();
    // 1260 / 1050 = 1.2. The width would allow about 2.5 (2400 / 949), so the height decides.
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(view->tabStrip()), 1.2);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(view->page()), 1.2);
    // 34 × 1.2 = 40.8, which becomes 41 whole pixels.
    EXPECT_EQ(view->tabStripRow()->height(), 41);
    EXPECT_EQ(view->header()->height(), HeaderBar::barHeight);
}

TEST_F(ContentViewTest, EveryTabKeepsItsPageAndOnlyTheOneInFrontIsShown)
{
    view->show();
    SpotSession& first = tabs().newSpot(SpotStartsWith::hero);
    SpotSession& second = tabs().newSpot(SpotStartsWith::villain);
    WorkspaceView* firstPage = view->workspace(first.id());
    WorkspaceView* secondPage = view->workspace(second.id());
    ASSERT_TRUE(firstPage && secondPage);
    // A new spot comes to the front at once, so the second page is the current one without a call
    // to setActiveID.
    EXPECT_EQ(view->currentPage(), secondPage);
    EXPECT_TRUE(secondPage->isVisible());
    EXPECT_FALSE(firstPage->isVisible());
    EXPECT_FALSE(view->homePage()->isVisible());

    tabs().setActiveID(first.id());
    // The same pointer as before the switch: the page was hidden and shown again, not rebuilt.
    EXPECT_EQ(view->workspace(first.id()), firstPage);
    EXPECT_EQ(view->currentPage(), firstPage);
    tabs().setActiveID(std::nullopt);
    EXPECT_EQ(view->currentPage(), view->homePage());
    EXPECT_TRUE(view->homePage()->isVisible());

    // A closed tab's page goes with it.
    tabs().close(second, false);
    EXPECT_FALSE(view->workspace(second.id()));
    EXPECT_EQ(view->workspace(first.id()), firstPage);
}

TEST_F(ContentViewTest, ASwitchTakesTheFocusALoopTurnLaterRoutesUndoAndClosesTheFullTable)
{
    showActive();
    SpotSession& first = tabs().newSpot(SpotStartsWith::hero);
    SpotSession& second = tabs().newSpot(SpotStartsWith::hero);
    EXPECT_EQ(UndoCenter::shared().activeManager(), &second.undoManager());

    // A field typing on the page in front.
    auto* field = new QLineEdit(view->workspace(second.id()));
    // A child added to a parent that is already visible stays hidden until it is shown, and a
    // hidden field cannot take the focus.
    field->show();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    view->setShowsHandTableLarge(true);

    tabs().setActiveID(first.id());
    // The undo manager and the large table change within the call to setActiveID, so they are
    // checked before any events run. The focus is checked after a turn, because it moves later.
    EXPECT_EQ(UndoCenter::shared().activeManager(), &first.undoManager());
    EXPECT_FALSE(view->showsHandTableLarge());
    QCoreApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());
    // The keys go into the page now in front.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(view->workspace(first.id())->isAncestorOf(QApplication::focusWidget()));

    tabs().setActiveID(std::nullopt);
    // Home has no undo manager of its own, so none is active while it is in front.
    EXPECT_EQ(UndoCenter::shared().activeManager(), nullptr);
}

TEST_F(ContentViewTest, AnOpenedSpotTakesTheKeysIntoItsPageAndAClosedTabHandsThemToTheNextOrToHome)
{
    const auto river = storedSpot("River probe");
    const auto turn = storedSpot("Turn probe");
    showActive();
    auto* home = static_cast<StartPage*>(view->homePage());
    const auto inside = [](QWidget* page) {
        // The focus moves a turn after the switch, so each check lets events run before it looks.
        // The page itself counts as well as its descendants.
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == page || page->isAncestorOf(focused));
    };
    // Return on Home's row of a spot.
    home->blockView()->setFocus(Qt::TabFocusReason);
    // The key names a section as well as the spot, so the lookup asks for the spot's row in the
    // list of all spots.
    const auto row = home->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, river->id()});
    ASSERT_TRUE(row);
    static_cast<HomeBlocksView*>(home->blockView())->setCurrentEntry(home->blockModel().index(*row), 0);
    QTest::keyClick(home->blockView(), Qt::Key_Return);
    ASSERT_TRUE(tabs().activeID());
    const Uuid riverTab = *tabs().activeID();
    EXPECT_TRUE(inside(view->workspace(riverTab)));

    // Calls what Home would call for a click on a spot, so this covers opening without the
    // keyboard path used above.
    view->homeCallbacks().onOpenSpot(turn);
    ASSERT_NE(tabs().activeID(), riverTab);
    const Uuid turnTab = *tabs().activeID();
    EXPECT_TRUE(inside(view->workspace(turnTab)));

    // Closing the tab in front: the keys go to the tab that comes to the front, then to Home.
    models.bus.post(Command::closeTab);
    ASSERT_EQ(tabs().activeID(), riverTab);
    EXPECT_TRUE(inside(view->workspace(riverTab)));
    models.bus.post(Command::closeTab);
    EXPECT_FALSE(tabs().activeID());
    EXPECT_TRUE(inside(home));
    // Not just somewhere on Home: the focus is back on the list, which had it when the first spot
    // was opened.
    EXPECT_EQ(QApplication::focusWidget(), home->blockView());
}

TEST_F(ContentViewTest, ATagPanelOpenOnHomeStaysOpenWhenADraftFlipsInFrontAndBackWithinATurn)
{
    const auto river = storedSpot("River probe");
    showActive();
    auto* home = static_cast<StartPage*>(view->homePage());
    const TagEditing wanted{river->id(), false};
    home->controller().editTags(wanted);
    // The panel may not exist yet when the edit is requested, so the condition tests the pointer
    // before asking whether it is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        InWindowPanelAnchor* panel = home->entryEditing().tagPanel();
        return panel && panel->panel().isShown();
    }));

    // As a developer run starts: a draft comes to the front and Home comes back at once, staging
    // the same panel as it shows.
    tabs().newDraftSession(std::nullopt);
    // No events run between bringing the draft forward, returning to Home and asking for the same
    // edit again. The panel therefore meets all three changes together in the turns that follow.
    tabs().setActiveID(std::nullopt);
    home->controller().editTags(wanted);
    QCoreApplication::processEvents();
    // A second turn handles what the first one queued, so a panel closed by a late event would be
    // noticed.
    QCoreApplication::processEvents();
    InWindowPanelAnchor* panel = home->entryEditing().tagPanel();
    EXPECT_TRUE(panel->isPresented());
    EXPECT_TRUE(panel->panel().isShown());
    EXPECT_EQ(home->controller().state().tagEditing, wanted);
    auto* editor = view->findChild<SpotTagEditor*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->field()->hasFieldFocus(); }));
}

TEST_F(ContentViewTest, TheTabCommandsStepThroughHomeAndTheTabsAndCloseOnlyInTheWindowInFront)
{
    showActive();
    SpotSession& first = tabs().newSpot(SpotStartsWith::hero);
    SpotSession& last = tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::showHome);
    EXPECT_FALSE(tabs().activeID());
    models.bus.post(Command::showPreviousTab);
    // Home and the tabs form a ring: Home, first, last. Previous from Home wraps round to the last
    // tab, Next from there returns to Home, and one more Next reaches the first.
    EXPECT_EQ(tabs().activeID(), last.id());
    models.bus.post(Command::showNextTab);
    EXPECT_FALSE(tabs().activeID());
    models.bus.post(Command::showNextTab);
    EXPECT_EQ(tabs().activeID(), first.id());

    // Home in front: nothing to close.
    models.bus.post(Command::showHome);
    models.bus.post(Command::closeTab);
    // Closing with Home in front must not fall back on the tab that was active before it.
    EXPECT_EQ(tabs().sessions().size(), 2u);

    // A sheet over the window: the tab stays.
    tabs().setActiveID(last.id());
    QDialog sheet(view.get());
    // A window-modal dialog blocks its parent window, so a close command now must not reach the
    // tab behind the sheet.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    models.bus.post(Command::closeTab);
    EXPECT_EQ(tabs().sessions().size(), 2u);
    sheet.hide();
    // The command acts only for the window in front, so the window has to be active again before
    // the next close can count.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    // An untouched draft in front closes unasked, and the last tab left comes to the front.
    models.bus.post(Command::closeTab);
    EXPECT_EQ(order(), std::vector<Uuid>{first.id()});
    EXPECT_EQ(tabs().activeID(), first.id());
    EXPECT_FALSE(view->draftCloseTarget());
}

TEST_F(ContentViewTest, TheMenusFollowTheWindowsTabsAndFallBackWhenTheWindowGoes)
{
    showActive();
    ShellMenuState& state = ShellMenuState::shared();
    // The menu state is shared by the whole process; showing this window has made it point to this
    // window's tabs.
    EXPECT_EQ(state.tabs(), &tabs());
    tabs().newSpot(SpotStartsWith::hero);
    EXPECT_TRUE(state.availability().spotInFront);
    EXPECT_EQ(state.availability().spotTabs, 1);

    // The view is destroyed in the middle of the test, after which tabs() may not be called. The
    // state reference stays valid because the shared object does not belong to the window.
    view.reset();
    EXPECT_EQ(state.availability(), MenuAvailability{});
    EXPECT_FALSE(state.availability().spotInFront);
    EXPECT_EQ(state.availability().spotTabs, 0);
    // The fallback is not all false: by default a tabs window counts as being in front, while no
    // spot and no welcome does.
    EXPECT_TRUE(state.availability().tabsWindowInFront);
    EXPECT_FALSE(state.availability().welcomeInFront);
}

TEST_F(ContentViewTest, ClosingWritesAStoredSpotAndLetsAnUntouchedDraftGoUnasked)
{
    view->show();
    const auto stored = storedSpot("River study");
    tabs().open(stored->id());
    SpotSession& spot = *tabs().activeSession();
    spot.setNotes(u"Check-raise the turn."_s);
    // The edit exists only in the session and is marked as not yet written, so the text read back
    // from the store below can only have come from closing the tab.
    spot.setHasUnwrittenEdit(true);
    view->closeTab(spot);
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_EQ(models.store->spotModel(stored->id())->notes(), "Check-raise the turn.");

    // An untouched draft that was never written just closes.
    SpotSession& fresh = tabs().newSpot(SpotStartsWith::hero);
    view->closeTab(fresh);
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_FALSE(view->draftCloseTarget());

    // One that was written leaves the library as well.
    SpotSession& written = tabs().newSpot(SpotStartsWith::hero);
    // Writing gives the draft a record in the library, and with it the spotID that an unwritten
    // draft lacks.
    ASSERT_TRUE(models.store->write(written));
    // Copied out now because the session goes with its tab, while the ID is still needed to look
    // for the record.
    const Uuid writtenID = *written.spotID();
    view->closeTab(written);
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_FALSE(models.store->spotModel(writtenID));
}

TEST_F(ContentViewTest, ADraftWithEditsAsksAndItsAnswersSaveDeleteOrKeepIt)
{
    showActive();
    // This spot takes the name that the rename below tries in another case.
    storedSpot("Flop study");
    SpotSession& draft = editedDraft();
    // The ID is kept by value for the tab lookups and order checks that follow.
    const Uuid id = draft.id();

    // Cancel leaves the tab open.
    view->closeTab(draft);
    ASSERT_EQ(view->draftCloseTarget(), &draft);
    ASSERT_TRUE(alertBox());
    EXPECT_EQ(alertBox()->text(), u"Close the draft “Untitled”?"_s);
    EXPECT_EQ(alertBox()->informativeText(),
              u"A draft isn’t saved yet. Save names it and keeps it. Delete removes it for good."_s);
    for (const QString& title : {u"Save…"_s, u"Delete Draft"_s, u"Cancel"_s})
        EXPECT_TRUE(answer(title)) << title.toStdString();
    answer(u"Cancel"_s)->click();
    EXPECT_FALSE(view->draftCloseTarget());
    EXPECT_EQ(order(), std::vector<Uuid>{id});

    // Save…: the tab's name editor opens; a name another spot has, in any case, beeps and keeps it.
    view->closeTab(draft);
    // Save… closes nothing yet. It opens the name editor in the tab, and the tab goes only once a
    // name has been accepted there.
    answer(u"Save…"_s)->click();
    EXPECT_EQ(view->tabStrip()->renamingID(), id);
    QLineEdit* editor = view->tabStrip()->tab(id)->renameEditor();
    ASSERT_TRUE(editor);
    // The typed text has to replace the draft's name, not add to it.
    editor->selectAll();
    QTest::keyClicks(editor, u"FLOP study"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(models.beeps, 1);
    // The refused name leaves the editor open on the same tab, and the draft is still a draft, so
    // another name can be typed.
    EXPECT_EQ(view->tabStrip()->renamingID(), id);
    EXPECT_TRUE(draft.isDraft());

    // Escape: the tab stays open and unsaved, and a later rename does not close it.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(view->tabStrip()->renamingID());
    EXPECT_EQ(order(), std::vector<Uuid>{id});
    // No spotID means that neither the refused name nor the cancelled edit wrote a record.
    EXPECT_FALSE(draft.spotID());

    // Save… again, a fresh name and Return: saved under it and closed.
    view->closeTab(draft);
    answer(u"Save…"_s)->click();
    // Escape ended the earlier edit, so the editor is asked for again and the old pointer is not
    // reused.
    editor = view->tabStrip()->tab(id)->renameEditor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, u"Turn study"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(tabs().sessions().empty());
    models.store->refresh();
    bool saved = false;
    // Both conditions matter: the record must have the new name and must no longer be a draft. The
    // name alone would not show that it was saved.
    for (const auto& spot : models.store->recents())
        saved = saved || (spot->name() == "Turn study" && !spot->isDraft());
    EXPECT_TRUE(saved);

    // Delete Draft removes it for good.
    SpotSession& other = editedDraft();
    // Written first so that there is a record to delete. Otherwise the lookup at the end would
    // find nothing whatever the button did.
    ASSERT_TRUE(models.store->write(other));
    const Uuid otherSpot = *other.spotID();
    view->closeTab(other);
    answer(u"Delete Draft"_s)->click();
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_FALSE(models.store->spotModel(otherSpot));
}

TEST_F(ContentViewTest, ASavedSpotRenamedToItsOwnNameIsAcceptedAsItIs)
{
    showActive();
    const auto stored = storedSpot("River study");
    // Taken before the tab opens, to be compared at the end: accepting an unchanged name must not
    // touch the record's date.
    const StoreDate updated = stored->updatedAt();
    tabs().open(stored->id());
    const Uuid id = tabs().activeSession()->id();
    TabStripTab* tab = view->tabStrip()->tab(id);
    ASSERT_TRUE(tab);
    // A double click on the tab opens its name editor, here without any close waiting behind it.
    QTest::mouseDClick(tab, Qt::LeftButton, {}, QPoint(8, 8));
    QLineEdit* editor = tab->renameEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"River study"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(view->tabStrip()->renamingID());
    // A spot does not clash with itself: its own name is taken without the beep that another
    // spot's name gets.
    EXPECT_EQ(models.beeps, 0);
    EXPECT_EQ(order(), std::vector<Uuid>{id});
    EXPECT_EQ(models.store->spotModel(stored->id())->updatedAt(), updated);
}

TEST_F(ContentViewTest, ThePlusButtonAppendsADraftInFront)
{
    view->show();
    SpotSession& first = tabs().newSpot(SpotStartsWith::hero);
    // Home is brought forward first, so the new draft in front has to be the work of the button.
    tabs().setActiveID(std::nullopt);
    QAbstractButton* plus = view->tabStrip()->newSpotButton();
    ASSERT_TRUE(plus);
    QTest::mouseClick(plus, Qt::LeftButton);
    ASSERT_EQ(tabs().sessions().size(), 2u);
    EXPECT_EQ(tabs().sessions()[0]->id(), first.id());
    // The draft is added after the existing tab, at index 1, and its ID becomes the active one.
    EXPECT_EQ(tabs().activeID(), tabs().sessions()[1]->id());
    EXPECT_TRUE(tabs().sessions()[1]->isDraft());
    EXPECT_EQ(view->currentPage(), view->workspace(tabs().sessions()[1]->id()));
}

TEST_F(ContentViewTest, TheFirstLaunchClosingStartsAPendingTourOnlyOnHomeWithTheSampleSpot)
{
    const QString pending = u"onboardingTourPending"_s;
    struct Case {
        const char* name;
        bool flag;
        bool spotTabInFront;
        bool sampleThere;
        bool tourStarts;
    };
    const Case cases[] = {
        {"no pending tour", false, false, true, false},
        {"a spot tab in front", true, true, true, false},
        {"the sample spot gone", true, false, false, false},
        {"Home with the sample spot", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own models and window, so a flag or spot from one cannot reach the
        // next. The models are declared first and therefore outlive the window built on them.
        WindowModels local;
        ContentView content(local.services());
        content.tabs().setStore(local.store.get());
        if (c.flag)
            local.defaults->setBoolean(pending, true);
        if (c.sampleThere) {
            auto sample = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
            // The tour looks for the sample spot by its fixed ID; a stored spot with any other ID
            // would leave this case without one.
            sample->setId(sampleSpotID);
            local.container->mainContext().insert(sample);
            local.container->mainContext().save();
        }
        if (c.spotTabInFront)
            content.tabs().newSpot(SpotStartsWith::hero);
        content.firstLaunchClosed();
        // The pending flag is used up whether or not the tour starts: with a spot tab in front it
        // still turns from true to false, so the tour is not tried again later. A flag that was
        // never set stays unset and is not written as false.
        EXPECT_EQ(local.defaults->boolean(pending), c.flag ? std::optional(false) : std::nullopt);
        EXPECT_EQ(content.tour().phase().has_value(), c.tourStarts);
        if (c.tourStarts) {
            EXPECT_EQ(content.tour().transition(), OnboardingTour::Change::sheetClosed());
        }
    }
}

TEST_F(ContentViewTest, RendersHomeWithARiskAndANoteAndASpotTabInLightAndDark)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // mkpath on "." creates the render folder itself and also succeeds when it is already there.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    storedSpot("River study");
    storedSpot("Flop: K72 rainbow");
    // The fixture's own window goes first, since the windows made below use the same models.
    view.reset();
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // The mode is set before the window is built, so each window starts in its colours and one
        // is made for each mode.
        models.theme.setMode(mode);
        ContentView content(models.services());
        content.tabs().setStore(models.store.get());
        models.band.post(StoreAlert::Source::spotStore, AlertTier::error,
                         std::string("Corvane could not save “River study”, so your last change is only in this "
                                     "window; free some disk space and edit again."));
        models.band.post(StoreAlert::Source::rangeFile, AlertTier::info,
                         std::string("Corvane could not read “old.crange” as a range, so the spot is as it was."));
        // Content sizes the shell zooms to 1 and to 1.5.
        for (const auto& [scale, size] : {std::pair{1.0, QSize(1240, 860)}, std::pair{1.5, QSize(1860, 1575)}}) {
            content.resize(size);
            content.show();
            for (const bool spot : {false, true}) {
                if (spot)
                    content.tabs().open(models.store->recents()[0]->id());
                else
                    content.tabs().setActiveID(std::nullopt);
                // Lets the switch of page and the new size take effect before the scale is checked
                // and the picture taken.
                QCoreApplication::processEvents();
                const QString file = folder.filePath(u"window-%1-%2@%3.png"_s.arg(spot ? u"spot"_s : u"home"_s)
                                                         .arg(QString::fromLatin1(name))
                                                         .arg(scale));
                SCOPED_TRACE(file.toStdString());
                // Height decides the scale here as well: 1575 / 1050 = 1.5, while 860 is below
                // 1050 and is held at 1.
                EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content.page()), scale);
                QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds undefined pixels, so it is cleared before the window is drawn
                // into it.
                image.fill(Qt::transparent);
                content.render(&image);
                EXPECT_TRUE(image.save(file));
            }
        }
        content.tabs().setActiveID(std::nullopt);
    }
}

namespace {

// Notes the dialogs asked for and answers none, as a cancel does.
class CancellingChooser final : public FileChooser {
public:
    void choose(QWidget& window, const FileChoice& choice, Chosen) override
    {
        // The callback parameter has no name and is never called, so the page gets no file and
        // nothing is read or written.
        asked.emplace_back(&window, choice.mode);
    }

    std::vector<std::pair<QWidget*, FileChoice::Mode>> asked;
};

} // namespace

TEST_F(ContentViewTest, ThePageInFrontOpensTheRangeFileDialogsOfTheWindow)
{
    // Declared before the window, because the services keep a pointer to it and it has to live as
    // long as they do.
    CancellingChooser chooser;
    ContentView::Services services = models.services();
    services.files = &chooser;
    ContentView content(std::move(services));
    content.tabs().setStore(models.store.get());
    content.show();
    SpotSession& spot = content.tabs().newSpot(SpotStartsWith::hero);
    QWidget* page = content.workspace(spot.id());
    models.bus.post(Command::exportRange);
    models.bus.post(Command::importRange);
    // Events run before the check, so dialogs asked for in a later turn are counted too.
    QCoreApplication::processEvents();
    using Asked = std::pair<QWidget*, FileChoice::Mode>;
    // The dialogs belong to the page of the spot in front, not to the whole window, and come in
    // the order of the commands: export asks to save, import to open.
    EXPECT_EQ(chooser.asked, (std::vector<Asked>{{page, FileChoice::Mode::save}, {page, FileChoice::Mode::open}}));
}
