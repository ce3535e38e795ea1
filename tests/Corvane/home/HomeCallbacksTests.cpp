/*
 * Checks what Home's callbacks, file drops, the quick switcher and the range library do to the
 * tabs, the store and the window, by driving a whole ContentView. The fixture puts that view in a
 * shown window over its own models and writes the sample spot. A test then calls a callback, posts
 * a command on the bus or sends key and drop events, and reads the outcome from the tab manager,
 * the store or the widgets. Commands and import URLs are collected as they pass over the bus, some
 * of them only after the event loop has turned. HomeRequest is shared between tests, so tear down
 * empties it.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/menu/AppMenuBar.h"
#include "Corvane/app/menu/ShellMenuState.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/components/design/MacTextField.h"
#include "Corvane/home/HomeCallbacks.h"
#include "Corvane/home/HomeFoldersQuery.h"
#include "Corvane/home/HomeRequest.h"
#include "Corvane/home/HomeSearchScopes.h"
#include "Corvane/home/HomeSpotSort.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/ranges/RangeLibrarySheet.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/home/QuickSwitcherView.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/RangeLibraryPresenter.h"
#include "Corvane/views/main/SwitcherRead.h"
#include "Corvane/views/main/WindowCommands.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/RangeLibraryView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::windowtest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace homewiringtests {

// Before the sample spot is written, so it is the newest spot.
const StoreDate wiringNow = StoreDate(std::chrono::sys_days(std::chrono::year(2025) / 3 / 11)) + 10h;
const QString sampleName = QString::fromLatin1(SampleSpot::name.data());

// Gives each listed combo the full weight of 1.0, so three combos make a range that is easy to
// tell from the sample spot's own.
WeightedRange pickedRange(std::initializer_list<const char*> combos)
{
    WeightedRange range;
    for (const char* text : combos)
        range.set(test::combo(text), 1.0);
    return range;
}

std::vector<QString> rowNames(const std::vector<QuickSwitcher::Row>& rows)
{
    std::vector<QString> names;
    for (const auto& row : rows)
        names.push_back(row.name);
    return names;
}

// Clicks the real button so that the alert's own closing path runs. The button is found by its
// exact text, so a changed label would leave the box up and fail the caller's check that it is
// gone.
void cancel(QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == u"Cancel"_s)
            QTest::mouseClick(button, Qt::LeftButton);
}

bool lists(const QuickSwitcher::List& list, const QString& name)
{
    const auto names = rowNames(list.rows());
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The main window with its menu bar over a library file holding the sample spot and a Range
// Library; the commands the bus carries and the files posted for import are noted.
class HomeWiringTest : public GuiTest {
protected:
    // The order matters: the services carry a plain pointer to the library, so the library is made
    // first, and the window has to be active before a test sends keys or waits for focus.
    void SetUp() override
    {
        GuiTest::SetUp();
        library = std::make_unique<RangeLibrary>(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults,
                                                 legacy);
        ContentView::Services services = models.services();
        services.library = library.get();
        // A fixed clock makes ages exact: a spot changed at `wiringNow - 1h` reads as "1 hr. ago"
        // whenever the test runs.
        services.now = [] { return wiringNow; };
        window = std::make_unique<QMainWindow>();
        content = new ContentView(services);
        window->setCentralWidget(content);
        new AppMenuBar(*window->menuBar(), {ShellMenuState::shared(), models.bus, models.settings}, {});
        window->resize(1240, 900);
        content->tabs().setStore(models.store.get());
        // The assertion demands that the sample was really written, since nearly every test looks
        // it up by `sampleSpotID`.
        ASSERT_TRUE(SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [this] {
            return SampleSpot::make(models.executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
        }));
        // With `content` as the context object the connection ends when the view is destroyed, so
        // the lambda does not outlive the window.
        QObject::connect(&models.bus, &CommandBus::posted, content,
                         [this](Command command) { posted.push_back(command); });
        models.bus.listen(Command::importHandHistory, content,
                          [this](const QVariant& url) { imported.push_back(url.toUrl()); });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override
    {
        // The window owns the view, and the view was given a plain pointer to the library, so the
        // window goes first. `content` must not be used after this line.
        window.reset();
        library.reset();
        // Takes any request a test left behind, so that the next test's Home does not find it.
        HomeRequest::shared().take();
        GuiTest::TearDown();
    }

    const HomeCallbacks& home() const { return content->homeCallbacks(); }
    TabManager& tabs() const { return content->tabs(); }
    StartPage& homePage() const { return *static_cast<StartPage*>(content->homePage()); }
    WindowCommands& commands() const { return content->commands(); }
    std::shared_ptr<SpotModel> sample() const { return models.store->spotModel(sampleSpotID); }
    // The presenter is looked up on each call and dereferenced at once, so it has to exist as a
    // descendant of the view.
    InWindowPanelAnchor& rangeLibraryPanel() const { return content->findChild<RangeLibraryPresenter*>()->anchor(); }

    // Writes a spot straight into the main context, without going through a tab, then refreshes
    // the store so its lists include the new row. `changed` sets the time the spot sorts by, and
    // an empty `board` leaves the slots as they were made.
    std::shared_ptr<SpotModel> storeSpot(const std::string& name, StoreDate changed,
                                         std::vector<std::string> board = {})
    {
        auto spot = RecordCreation::firstWriteSpot(changed);
        spot->setName(name);
        spot->setUpdatedAt(changed);
        if (!board.empty())
            spot->setBoardSlots(std::move(board));
        models.container->mainContext().insert(spot);
        models.container->mainContext().save();
        models.store->refresh();
        return spot;
    }

    // Back to Home with no tab open and nothing up.
    void reset()
    {
        // The loop ends only because each close takes its session off the list.
        while (!tabs().sessions().empty())
            tabs().close(*tabs().sessions().back(), false);
        if (commands().handEntrySheet())
            commands().handEntrySheet()->reject();
        rangeLibraryPanel().setPresented(false);
        // Runs pending events before `posted` is cleared, so a command still queued by one case is
        // not counted in the next.
        QCoreApplication::processEvents();
        posted.clear();
    }

    // Drags the data onto Home and drops it: whether the drag and the drop were taken.
    std::pair<bool, bool> dropOnHome(const QMimeData& data)
    {
        // Sends the events directly to the page, without a platform drag. The drop is sent even
        // when the enter was refused, so each half of the result is a separate answer.
        QWidget* page = content->homePage();
        const QPoint at = page->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page, &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }

    // Members are destroyed in reverse order, so `models` and `legacy` stand before the library
    // that refers to them.
    WindowModels models;
    MemoryKeyValueStore legacy;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<QMainWindow> window;
    // Owned by `window` as its central widget; never deleted here.
    ContentView* content = nullptr;
    std::vector<Command> posted;
    std::vector<QUrl> imported;
};

} // namespace homewiringtests

using homewiringtests::cancel;
using homewiringtests::HomeWiringTest;
using homewiringtests::lists;
using homewiringtests::pickedRange;
using homewiringtests::rowNames;
using homewiringtests::sampleName;
using homewiringtests::wiringNow;

// Each case starts with no tab open, so the session counts are absolute. A failed ASSERT inside a
// `check` lambda leaves only that lambda, and the later cases still run under their own trace
// names.
TEST_F(HomeWiringTest, EachCallbackActsOnTheTabsAndSurfacesAsHomeAsks)
{
    // Not the default, which starts on a villain.
    models.defaults->setString(QString::fromLatin1(spotStartsWithKey.data()), u"hero"_s);
    // Filled by the `call` of the second case and read by its `check`, because the tab's id is
    // only known once it has been opened.
    std::optional<Uuid> firstTab;
    const struct {
        const char* name;
        std::function<void()> call;
        std::function<void()> check;
    } cases[] = {
        {"onNewSpot", [&] { home().onNewSpot(); },
         [&] {
             ASSERT_EQ(tabs().sessions().size(), 1u);
             SpotSession* front = tabs().activeSession();
             ASSERT_TRUE(front);
             EXPECT_EQ(front->name(), u"Untitled"_s);
             EXPECT_TRUE(front->isDraft());
             EXPECT_EQ(front->activeCast(), 0);
             EXPECT_FALSE(front->villainsPresent()[0]);
             EXPECT_EQ(content->currentPage(), content->workspace(front->id()));
         }},
        {"onOpenSpot of an open spot",
         [&] {
             tabs().open(sampleSpotID);
             firstTab = tabs().activeID();
             tabs().newSpot(SpotStartsWith::hero);
             // Brings Home to the front while two tabs stay open, so the callback has to go back
             // to the first tab; adding a third would fail the count.
             tabs().setActiveID(std::nullopt);
             home().onOpenSpot(sample());
         },
         [&] {
             EXPECT_EQ(tabs().sessions().size(), 2u);
             EXPECT_EQ(tabs().activeID(), firstTab);
         }},
        {"onOpenSpotNewTab",
         [&] {
             // One plain open and two new-tab calls must give three sessions on the same spot,
             // which shows that the callback does not reuse an open tab.
             tabs().open(sampleSpotID);
             home().onOpenSpotNewTab(sample());
             home().onOpenSpotNewTab(sample());
         },
         [&] {
             ASSERT_EQ(tabs().sessions().size(), 3u);
             EXPECT_EQ(tabs().activeID(), tabs().sessions().back()->id());
             for (const auto& session : tabs().sessions())
                 EXPECT_EQ(session->spotID(), sampleSpotID);
         }},
        {"onNewHand",
         [&] {
             // Nine players are staged beforehand, yet the sheet has to come up with six: a new
             // hand from Home must not pick up an earlier staging.
             commands().stageHandEntry(9);
             home().onNewHand();
         },
         [&] {
             ASSERT_TRUE(commands().handEntrySheet());
             EXPECT_EQ(commands().handEntrySheet()->editor().setup().handed, 6);
         }},
        {"onManageLibrary", [&] { home().onManageLibrary(); },
         [&] {
             EXPECT_TRUE(rangeLibraryPanel().isPresented());
             EXPECT_EQ(rangeLibraryPanel().panel().label(), u"Range Library"_s);
             EXPECT_TRUE(tabs().sessions().empty());
         }},
        {"onImportCrange", [&] { home().onImportCrange(); },
         [&] {
             ASSERT_EQ(tabs().sessions().size(), 1u);
             ASSERT_TRUE(tabs().activeSession());
             EXPECT_TRUE(tabs().activeSession()->isDraft());
             // Waits for the command because it may reach the bus on a later turn of the event
             // loop than the one that made the draft.
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return std::find(posted.begin(), posted.end(), Command::importRange) != posted.end(); }));
         }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        reset();
        entry.call();
        entry.check();
    }
}

// The same callback has two outcomes, chosen by what is in front: with Home in front it makes a
// draft and fills seat 0, and with a spot in front it fills that spot's active seat and opens no
// tab.
TEST_F(HomeWiringTest, APickedRangeGoesIntoANewDraftsHeroOnHomeAndIntoTheSeatBeingEditedOfTheSpotInFront)
{
    ASSERT_TRUE(library->save(pickedRange({"AsKs", "AhKh", "QsQh"}), u"Wide"_s));
    const std::shared_ptr<RangeModel> saved = library->savedRanges().front();
    const WeightedRange weights = RangeConversions::weightedRange(saved->comboWeights());

    home().onPickRange(saved);
    ASSERT_EQ(tabs().sessions().size(), 1u);
    SpotSession* draft = tabs().activeSession();
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->isDraft());
    EXPECT_EQ(draft->activeCast(), 0);
    EXPECT_EQ(draft->heroModel().weighted(), weights);
    EXPECT_EQ(draft->undoManager().undoActionName(), u"Apply Range"_s);
    // A single undo must empty the stack, so loading all three combos counts as one step and not
    // as one per combo.
    draft->undoManager().undo();
    EXPECT_FALSE(draft->undoManager().canUndo()) << "one step";

    tabs().open(sampleSpotID);
    SpotSession* spot = tabs().activeSession();
    // Villains are switched on before seat 2 becomes the edited one. The hero's weights are then
    // copied, so the last check can show that seat 0 was left alone.
    spot->setVillainsPresent({true, true, false});
    spot->setActiveCast(2);
    const WeightedRange hero = spot->heroModel().weighted();
    home().onPickRange(saved);
    EXPECT_EQ(tabs().sessions().size(), 2u);
    EXPECT_EQ(tabs().activeSession(), spot);
    EXPECT_EQ(spot->activeCast(), 2);
    EXPECT_EQ(spot->seatModel(2)->weighted(), weights);
    EXPECT_EQ(spot->heroModel().weighted(), hero);
}

// The spot is open in two tabs with Home in front, so a rename has to reach sessions that are not
// active as well as the stored record.
TEST_F(HomeWiringTest, ARenameThatClashesInAnyLetterCaseBeepsAndAFreeNameRenamesEveryTabOfTheSpot)
{
    storeSpot("River study", wiringNow - 1h);
    tabs().open(sampleSpotID);
    tabs().openInNewTab(sampleSpotID);
    tabs().setActiveID(std::nullopt);

    // "river STUDY" differs from the stored "River study" only in case, so it is refused: false is
    // returned, one beep sounds and both tabs keep their name.
    EXPECT_FALSE(home().onCommitRename(sample(), u"river STUDY"_s));
    EXPECT_EQ(models.beeps, 1);
    for (const auto& session : tabs().sessions())
        EXPECT_EQ(session->name(), sampleName);

    EXPECT_TRUE(home().onCommitRename(sample(), u"Turn study"_s));
    // The count is still 1 from the refused attempt, so the accepted rename made no sound.
    EXPECT_EQ(models.beeps, 1);
    EXPECT_EQ(sample()->name(), "Turn study");
    for (const auto& session : tabs().sessions())
        EXPECT_EQ(session->name(), u"Turn study"_s);
}

TEST_F(HomeWiringTest, ADuplicateOpensInANewTabInFrontAndNeedsTheTabManagersStore)
{
    home().onDuplicateSpot(sample());
    ASSERT_EQ(tabs().sessions().size(), 1u);
    SpotSession* copy = tabs().activeSession();
    ASSERT_TRUE(copy && copy->spotID());
    EXPECT_NE(copy->spotID(), sampleSpotID);
    EXPECT_EQ(copy->name(), sampleName + u" copy"_s);
    EXPECT_EQ(content->currentPage(), content->workspace(copy->id()));

    // The count is taken before the attempt and compared after a refresh, so a copy written but
    // not opened would still show up as one spot too many.
    const std::size_t stored = models.store->recents().size();
    // Only the tab manager loses its store; `models.store` lives on and can still be asked what it
    // holds.
    tabs().setStore(nullptr);
    home().onDuplicateSpot(sample());
    EXPECT_EQ(tabs().sessions().size(), 1u);
    models.store->refresh();
    EXPECT_EQ(models.store->recents().size(), stored);
}

TEST_F(HomeWiringTest, DeletingAsksFirstUnlessHomeHasAskedAlready)
{
    const std::shared_ptr<SpotModel> river = storeSpot("River study", wiringNow - 1h);
    // The request only puts up the alert. The spot must still be in the store while the box is
    // open, and cancelling has to take the box away.
    home().onDeleteSpot(sample());
    ASSERT_TRUE(commands().deleteAlert().box());
    EXPECT_EQ(commands().deleteAlert().box()->text(), u"Delete “"_s + sampleName + u"”?"_s);
    EXPECT_TRUE(sample());
    cancel(*commands().deleteAlert().box());
    EXPECT_FALSE(commands().deleteAlert().box());

    // Several spots go through a separate alert that gives their number instead of a name.
    home().onDeleteSpots({sample(), river});
    ASSERT_TRUE(commands().deleteSelectionAlert().box());
    EXPECT_EQ(commands().deleteSelectionAlert().box()->text(), u"Delete 2 spots?"_s);
    EXPECT_TRUE(sample());
    EXPECT_TRUE(models.store->spotModel(river->id()));
    cancel(*commands().deleteSelectionAlert().box());
    EXPECT_FALSE(commands().deleteSelectionAlert().box());

    tabs().open(sampleSpotID);
    tabs().openInNewTab(sampleSpotID);
    // This callback stands for a question already answered: the spot goes at once, both of its
    // tabs close, no alert appears and the other spot stays.
    home().onDeleteSpotConfirmed(sample());
    EXPECT_FALSE(sample());
    EXPECT_TRUE(tabs().sessions().empty());
    EXPECT_FALSE(commands().deleteAlert().box());
    EXPECT_TRUE(models.store->spotModel(river->id()));
}

// `hands` has a file directly inside it as well as one further down, while `nested` has only a
// file one folder below, which is too deep to count.
TEST_F(HomeWiringTest, AFolderDroppedOnHomeOpensTheImportOnlyForTheExportsAtItsTop)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(u"hands/2026/december"_s));
    ASSERT_TRUE(root.mkpath(u"nested/2026"_s));
    for (const QString& name :
         {u"hands/table-1.txt"_s, u"hands/2026/december/table-2.txt"_s, u"nested/2026/table-3.txt"_s}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QMimeData nested;
    nested.setUrls({QUrl::fromLocalFile(root.filePath(u"nested"_s))});
    // The drop is accepted all the same, since the dragged item is a local file URL; what the
    // folder holds only decides whether an import follows.
    EXPECT_EQ(dropOnHome(nested), std::pair(true, true));
    // Gives a queued import command the chance to arrive; without it the empty list would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(imported.empty());
    EXPECT_FALSE(commands().importSheet());

    const QUrl folder = QUrl::fromLocalFile(root.filePath(u"hands"_s));
    QMimeData data;
    data.setUrls({folder});
    EXPECT_EQ(dropOnHome(data), std::pair(true, true));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !imported.empty(); }));
    // The folder's own URL is posted, not that of the file found in it, and the sheet is preloaded
    // with the same URL.
    EXPECT_EQ(imported, std::vector<QUrl>{folder});
    ASSERT_TRUE(commands().importSheet());
    EXPECT_EQ(commands().importSheet()->preloadURL(), folder);
    commands().importSheet()->reject();
}

TEST_F(HomeWiringTest, HomeTakesOnlyDropsOfFilesAndImportsTheFirstThatHoldsOne)
{
    QTemporaryDir dir;
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(u"empty"_s));
    ASSERT_TRUE(root.mkpath(u"loop"_s));
    // The link leads back to the folder it lies in, so a search that kept following it would go on
    // through loop/again/again without end. The folder holds no file, so nothing may be imported.
    ASSERT_TRUE(QFile::link(root.filePath(u"loop"_s), root.filePath(u"loop/again"_s)));
    for (const QString& name : {u"first.txt"_s, u"second.txt"_s}) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto url = [&root](const QString& name) { return QUrl::fromLocalFile(root.filePath(name)); };

    // `taken` is the pair returned by dropOnHome, and `posted` is empty where no import may
    // follow. In the last case the web link is passed over and first.txt wins over second.txt,
    // which also exists.
    const struct {
        const char* name;
        QList<QUrl> urls;
        QString text;
        std::pair<bool, bool> taken;
        std::optional<QUrl> posted;
    } cases[] = {
        {"an empty folder", {url(u"empty"_s)}, {}, {true, true}, std::nullopt},
        {"text alone", {}, u"hands.txt"_s, {false, false}, std::nullopt},
        {"a folder whose link points at itself", {url(u"loop"_s)}, {}, {true, true}, std::nullopt},
        {"two files after a web link",
         {QUrl(u"https://example.com/hands.txt"_s), url(u"first.txt"_s), url(u"second.txt"_s)},
         {},
         {true, true},
         url(u"first.txt"_s)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        imported.clear();
        QMimeData data;
        // An empty field is left out of the mime data altogether, so the text-only case carries no
        // URL list, not even an empty one.
        if (!entry.urls.isEmpty())
            data.setUrls(entry.urls);
        if (!entry.text.isEmpty())
            data.setText(entry.text);
        EXPECT_EQ(dropOnHome(data), entry.taken);
        if (entry.posted) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return !imported.empty(); }));
            EXPECT_EQ(imported, std::vector<QUrl>{*entry.posted});
            commands().importSheet()->reject();
        } else {
            // Two rounds are run so that a command queued during the first would still be
            // delivered in the second.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_TRUE(imported.empty());
        }
    }
}

TEST_F(HomeWiringTest, TheSwitcherSearchesSpotsAndFoldersNewestChangeFirstWhateverHomeIsSetTo)
{
    // Home is set to the opposite of what the switcher should use: spots off and names from A to
    // Z. If these settings leaked in, the spots would be missing or Alpha would come before Beta.
    HomeSearchScopes{.spots = false, .folders = true}.save(*models.defaults);
    HomeSpotSort(HomeSpotSort::az).save(*models.defaults);
    storeSpot("Alpha study", wiringNow - 2h, {"As", "Kd", "7c"});
    storeSpot("Beta study", wiringNow - 1h);
    SwitcherRead read(*models.store, library.get(), *models.defaults, std::nullopt, [] { return wiringNow; });

    const HomeSearch::Input input = read.input(u"study"_s);
    EXPECT_EQ(input.scopes, HomeSearchScopes{});
    EXPECT_EQ(input.order, HomeSpotSort::lastChanged);
    // Beta changed one hour before the fixed clock and Alpha two hours before it, so Beta comes
    // first. Beta has no board, hence "preflop" in its detail.
    EXPECT_EQ(rowNames(read(u"study"_s).rows()), (std::vector<QString>{u"Beta study"_s, u"Alpha study"_s}));
    EXPECT_EQ(read(u"study"_s).rows().front().detail, u"preflop · 1 hr. ago"_s);

    // The flop's street word is an auto tag, searched while auto tags show.
    const QString showAutoTags = u"homeShowAutoTags"_s;
    // The key has to be absent here, so that the next check shows the default is on and not a
    // stored value.
    ASSERT_FALSE(models.defaults->contains(showAutoTags));
    EXPECT_TRUE(read.input({}).showAutoTags);
    EXPECT_TRUE(lists(read(u"flop"_s), u"Alpha study"_s));
    models.defaults->setBoolean(showAutoTags, false);
    // The same `read` object sees the new value, so the setting is looked up on each call and not
    // captured when the object is built.
    EXPECT_FALSE(read.input({}).showAutoTags);
    EXPECT_FALSE(lists(read(u"flop"_s), u"Alpha study"_s));
}

TEST_F(HomeWiringTest, TheSwitcherTakesThePresetsAndTheSpotInFrontWhenItOpens)
{
    storeSpot("River study", wiringNow - 1h);
    // With no spot in front there is nothing to exclude, which is what the empty optional stands
    // for.
    const SwitcherRead onHome(*models.store, library.get(), *models.defaults, std::nullopt, {});
    EXPECT_EQ(onHome.excluded(), std::nullopt);
    std::vector<std::string> presets;
    // The expected names are built with the open raises before the defense ranges, and the
    // comparison holds the switcher to that order too.
    for (const auto& list : {RangeStore::openRaises(), RangeStore::defenseRanges()})
        for (const SavedRange& preset : list)
            presets.push_back(preset.name);
    std::vector<std::string> captured;
    for (const SavedRange& preset : onHome.presets())
        captured.push_back(preset.name);
    EXPECT_EQ(captured, presets);

    tabs().open(sampleSpotID);
    models.bus.post(Command::openCommand);
    QuickSwitcherView* view = commands().switcherView();
    ASSERT_TRUE(view && commands().switcherRead());
    // The spot already in front is left out of the list, so only the other stored spot remains to
    // switch to.
    EXPECT_EQ(commands().switcherRead()->excluded(), sampleSpotID);
    EXPECT_EQ(rowNames(view->model().list().rows()), std::vector<QString>{u"River study"_s});
    // Closes the switcher so that the next command opens it again and takes a fresh look at what
    // is in front.
    commands().switcher().setPresented(false);

    tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::openCommand);
    ASSERT_TRUE(commands().switcherView() && commands().switcherRead());
    EXPECT_EQ(commands().switcherRead()->excluded(), std::nullopt) << "a draft never written";
    EXPECT_EQ(rowNames(commands().switcherView()->model().list().rows()),
              (std::vector<QString>{sampleName, u"River study"_s}));
}

TEST_F(HomeWiringTest, ChoosingASpotInTheSwitcherClosesItBeforeTheTabOpens)
{
    tabs().newSpot(SpotStartsWith::hero);
    models.bus.post(Command::openCommand);
    QuickSwitcherView* view = commands().switcherView();
    ASSERT_TRUE(view && view->model().litRow());
    // Nothing has been typed, so the lit row is the newest spot other than the one in front, and
    // Return alone will choose it.
    EXPECT_EQ(view->model().litRow()->item, QuickSwitcherItem::spot(sampleSpotID));
    std::vector<std::string> order;
    // Both signals write into one vector, so it shows which came first. The switcher is already up
    // when they are connected, so its opening is not recorded.
    QObject::connect(&commands().switcher(), &InWindowPanelAnchor::presentedChanged, content,
                     [&order](bool shown) { order.push_back(shown ? "shown" : "closed"); });
    QObject::connect(&tabs(), &TabManager::activeIDChanged, content, [&order] { order.push_back("tab"); });

    QTest::keyClick(view->field()->editor(), Qt::Key_Return);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "tab"}));
    ASSERT_TRUE(tabs().activeSession());
    EXPECT_EQ(tabs().activeSession()->spotID(), sampleSpotID);
}

TEST_F(HomeWiringTest, ThePerformedActionsLoadIntoTheSeatBeingEditedOrLeaveARequestForHome)
{
    tabs().open(sampleSpotID);
    SpotSession* spot = tabs().activeSession();
    spot->setActiveCast(1);
    const WeightedRange hero = spot->heroModel().weighted();
    const SavedRange preset = RangeStore::openRaises().front();
    models.bus.post(Command::openCommand);
    QuickSwitcherView* view = commands().switcherView();
    ASSERT_TRUE(view);
    // The row is found by the label that users see, while the item it carries holds the preset's
    // plain name.
    QTest::keyClicks(view->field()->editor(), RangeLibrarySheet::presetLabel(QString::fromStdString(preset.name)));
    ASSERT_TRUE(view->model().litRow());
    EXPECT_EQ(view->model().litRow()->item, QuickSwitcherItem::preset(QString::fromStdString(preset.name)));
    QTest::keyClick(view->field()->editor(), Qt::Key_Return);
    EXPECT_FALSE(commands().switcher().isPresented());
    EXPECT_EQ(spot->activeCast(), 1);
    // Builds the expected range by laying the preset's weights on a hand grid and widening that to
    // a WeightedRange, the form in which the seat's weights are compared.
    HandRange grid;
    grid.applyWeights(preset.weights);
    EXPECT_EQ(spot->seatModel(1)->weighted(), WeightedRange(grid));
    EXPECT_EQ(spot->heroModel().weighted(), hero);

    // The action is performed directly, without a switcher. It must bring Home to the front, which
    // leaves no active tab, and pass the text on as Home's query.
    QuickSwitcher::perform({QuickSwitcherAction::Kind::searchHome, {}, u"btn"_s}, tabs(), library.get());
    EXPECT_EQ(tabs().activeID(), std::nullopt);
    EXPECT_EQ(content->currentPage(), content->homePage());
    // Home, in front, takes the request at once.
    EXPECT_EQ(HomeRequest::shared().pending(), std::nullopt);
    EXPECT_EQ(homePage().controller().state().query, u"btn"_s);

    // A random id matches no stored folder, yet it must be saved among the open ones. The step
    // also has to clear the "btn" query left by the search before it.
    const Uuid folder = Uuid::random();
    tabs().open(sampleSpotID);
    QuickSwitcher::perform({QuickSwitcherAction::Kind::showFolderOnHome, folder, {}}, tabs(), library.get());
    EXPECT_EQ(content->currentPage(), content->homePage());
    EXPECT_EQ(HomeRequest::shared().pending(), std::nullopt);
    EXPECT_EQ(homePage().controller().state().query, QString());
    EXPECT_TRUE(HomeFoldersQuery::loadOpenFolderIDs(*models.defaults).contains(folder));
}

TEST_F(HomeWiringTest, TheRangeLibrarysChoicesCloseItBeforeTheyArePerformed)
{
    tabs().open(sampleSpotID);
    SpotSession* spot = tabs().activeSession();
    spot->setActiveCast(0);
    const WeightedRange before = spot->heroModel().weighted();
    models.bus.post(Command::showRangeLibrary);
    RangeLibraryView* view = content->findChild<RangeLibraryPresenter*>()->view();
    ASSERT_TRUE(view);
    // These record the state at the moment the panel closes, which a check made after the call
    // could not see: whether the range was loaded and whether Home was in front.
    std::vector<bool> loadedWhenClosed;
    std::vector<bool> homeWhenClosed;
    QObject::connect(&rangeLibraryPanel(), &InWindowPanelAnchor::presentedChanged, content, [&](bool shown) {
        if (shown)
            return;
        loadedWhenClosed.push_back(spot->heroModel().weighted() != before);
        homeWhenClosed.push_back(!tabs().activeID());
    });

    view->sheet().open(QuickSwitcherItem::preset(QString::fromStdString(RangeStore::openRaises().front().name)));
    // At the time of closing the hero still had the old weights, and the next check finds them
    // changed, so the load came after the close.
    EXPECT_EQ(loadedWhenClosed, std::vector<bool>{false});
    EXPECT_NE(spot->heroModel().weighted(), before);

    models.bus.post(Command::showRangeLibrary);
    // The view is looked up again because the panel was closed and reopened since `view` was
    // fetched.
    content->findChild<RangeLibraryPresenter*>()->view()->sheet().open(QuickSwitcherItem::handHistories(u"btn"_s));
    // One entry for each of the two closes, both with the tab still in front; Home came forward
    // only after the second. `loadedWhenClosed` is not checked again, as the preset is already
    // loaded by then.
    EXPECT_EQ(homeWhenClosed, (std::vector<bool>{false, false}));
    EXPECT_EQ(content->currentPage(), content->homePage());
    EXPECT_EQ(HomeRequest::shared().pending(), std::nullopt);
    EXPECT_EQ(homePage().controller().state().query, u"btn"_s);
}

TEST_F(HomeWiringTest, CtrlOThenReturnOnADraftsTabOpensTheLitSpotInFront)
{
    home().onNewSpot();
    // The key goes to the window instead of a command to the bus, so the shortcut itself is part
    // of what is tested.
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(commands().switcher().isPresented());
    // A QPointer turns null when its object is deleted, which is what the last check waits for; a
    // plain pointer could not tell.
    const QPointer<QuickSwitcherView> view = commands().switcherView();
    ASSERT_TRUE(view);
    // Focus may arrive after the switcher is shown. The Return below goes to whichever widget has
    // focus, so it must not be sent before the field has it.
    ASSERT_TRUE(QTest::qWaitFor([&view] { return QApplication::focusWidget() == view->field()->editor(); }));
    ASSERT_TRUE(view->model().litRow());
    EXPECT_EQ(view->model().litRow()->item, QuickSwitcherItem::spot(sampleSpotID));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(tabs().activeSession());
    EXPECT_EQ(tabs().activeSession()->spotID(), sampleSpotID);
    EXPECT_EQ(content->currentPage(), content->workspace(tabs().activeSession()->id()));
    EXPECT_FALSE(commands().switcher().isPresented());
    EXPECT_TRUE(QTest::qWaitFor([&view] { return !view; }));
}
