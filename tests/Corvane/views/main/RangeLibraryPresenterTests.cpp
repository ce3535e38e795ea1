/*
 * Checks where a range goes when it is chosen in the Range Library: into the seat being edited, or
 * into a new draft when Home is in front. The fixture builds a live window over a library it owns,
 * seeds the sample spot and finds the presenter among the window's children. Most tests post
 * showRangeLibrary on the command bus and work on the panel that opens; a choice that no longer
 * exists is passed straight to QuickSwitcher::perform instead. Results are read from the sessions
 * in the tab manager and from their undo histories.
 */
#include "Corvane/app/UndoManager.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/home/QuickSwitcherPerform.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/RangeLibraryPresenter.h"
#include "Corvane/views/ranges/RangeLibraryView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/RangeModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

// The main window's content over a library file with the sample spot, showing the Range Library
// on the command.
class RangeLibraryPresenterTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        library = std::make_unique<RangeLibrary>(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults,
                                                 legacy);
        // The services carry a plain pointer to the library, so it has to exist before the window
        // and outlive it.
        ContentView::Services services = models.services();
        services.library = library.get();
        content = std::make_unique<ContentView>(services);
        content->resize(1240, 860);
        content->tabs().setStore(models.store.get());
        // A failed assertion in SetUp makes GoogleTest skip the test body but still run TearDown,
        // where resetting a pointer that was never filled does no harm.
        ASSERT_TRUE(SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [this] {
            return SampleSpot::make(models.executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
        }));
        content->show();
        content->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
        // The presenter belongs to the window's object tree, so this pointer is good only until
        // content is reset.
        presenter = content->findChild<RangeLibraryPresenter*>();
        ASSERT_TRUE(presenter);
    }

    void TearDown() override
    {
        // The window goes first, while the library it points to is still alive.
        content.reset();
        library.reset();
        GuiTest::TearDown();
    }

    // Stores a range of two combos, AsKs and QhQd, each at weight 1. Tests that load it expect
    // weighted() to hold 2 entries. The library is reloaded last, once the record has been saved.
    std::shared_ptr<RangeModel> saveRange(const char* name)
    {
        const StoreDate made = std::chrono::system_clock::now();
        auto range = std::make_shared<RangeModel>(Uuid::random(), name, std::vector<std::string>{},
                                                  RangeModel::ComboWeights{{"AsKs", 1}, {"QhQd", 1}}, std::nullopt, "",
                                                  made, made, 1);
        models.container->mainContext().insert(range);
        models.container->mainContext().save();
        library->reloadSavedRanges();
        return range;
    }

    // Opens the window and chooses a row by name with a click.
    void choose(const QString& name)
    {
        models.bus.post(Command::showRangeLibrary);
        QCoreApplication::processEvents();
        ASSERT_TRUE(presenter->anchor().isPresented());
        RangeLibraryView* view = presenter->view();
        ASSERT_TRUE(view);
        view->setDoubleClickInterval(1);
        // An entry without a row gives null and is passed over; the first row with the name is the
        // one clicked.
        for (int entry = 0; entry < view->model().rowCount(); ++entry)
            if (const RangeLibraryList::Row* row = view->model().row(entry); row && row->name == name) {
                // The click needs a point inside the viewport, so the row is scrolled into view
                // before its rectangle is read.
                view->list()->scrollTo(view->model().index(entry));
                QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, {},
                                  view->list()->contentRect(entry).center());
                // The panel may close some time after the click returns, so the closing is waited
                // for.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !presenter->anchor().isPresented(); }));
                return;
            }
        // Like the assertions above, this ends only the helper. The calling test runs on and still
        // makes its own checks.
        FAIL() << "no row " << name.toStdString();
    }

    // Members are destroyed in reverse order, so window, library and models would go in the order
    // TearDown needs even without it.
    WindowModels models;
    MemoryKeyValueStore legacy;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<ContentView> content;
    RangeLibraryPresenter* presenter = nullptr;
};

} // namespace

TEST_F(RangeLibraryPresenterTest, ChoosingARowClosesTheWindowThenLoadsTheSeatBeingEdited)
{
    content->tabs().open(sampleSpotID);
    SpotSession* sample = content->tabs().activeSession();
    ASSERT_TRUE(sample);
    // Seat 1 is not Hero's, so a load that wrongly went to seat 0 would show in the checks on
    // seatModel(1).
    sample->setActiveCast(1);
    sample->undoManager().removeAll();
    EXPECT_EQ(presenter->anchor().panel().kind(), InWindowPanel::Kind::sheet);

    struct Case {
        QString row;
        QString step;
    };
    const auto saved = saveRange("Premiums");
    // Premiums comes last because the final check counts its two combos in the seat.
    const Case cases[] = {{u"CO Open"_s, u"Top %"_s}, {u"Premiums"_s, u"Apply Range"_s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        const int steps = sample->undoManager().stack()->count();
        std::vector<bool> openWhenLoaded;
        // Notes at each change of the history whether the panel was still up. The end state alone
        // could not show which came first, the closing or the load.
        const auto watch = QObject::connect(&sample->undoManager(), &UndoManager::changed,
                                            [&] { openWhenLoaded.push_back(presenter->anchor().isPresented()); });
        choose(c.row);
        // The slot refers to variables of this round of the loop, so it is disconnected before
        // they go out of scope.
        QObject::disconnect(watch);
        // The window was closed at every change of the seat's history.
        ASSERT_FALSE(openWhenLoaded.empty());
        // An empty list would pass this check too, which is why the assertion before it is needed.
        EXPECT_TRUE(std::find(openWhenLoaded.begin(), openWhenLoaded.end(), true) == openWhenLoaded.end());
        // A load is exactly one undo step: the count goes from 0 to 1 for the first row and from 1
        // to 2 for the second.
        EXPECT_EQ(sample->undoManager().stack()->count(), steps + 1);
        EXPECT_EQ(sample->undoManager().undoActionName(), c.step);
        EXPECT_EQ(sample->activeCast(), 1);
        EXPECT_EQ(presenter->anchor().panel().card(), nullptr);
    }
    EXPECT_EQ(content->tabs().activeSession(), sample);
    EXPECT_EQ(sample->seatModel(1)->weighted().size(), 2);
}

TEST_F(RangeLibraryPresenterTest, WithHomeInFrontALoadOpensADraftWithTheRangeInHerosSeat)
{
    saveRange("Premiums");
    // No active tab means Home is in front, so there is no seat to load into.
    content->tabs().setActiveID(std::nullopt);
    const std::size_t before = content->tabs().sessions().size();
    choose(u"Premiums"_s);
    SpotSession* draft = content->tabs().activeSession();
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->isDraft());
    EXPECT_EQ(content->tabs().sessions().size(), before + 1);
    // Seat 0 is Hero's, the seat a fresh draft is expected to edit.
    EXPECT_EQ(draft->activeCast(), 0);
    EXPECT_EQ(draft->undoManager().undoActionName(), u"Apply Range"_s);
    EXPECT_EQ(draft->heroModel().weighted().size(), 2);
}

TEST_F(RangeLibraryPresenterTest, AChoiceThatIsGoneLoadsNothingAndOpensNoDraft)
{
    content->tabs().setActiveID(std::nullopt);
    const std::size_t before = content->tabs().sessions().size();
    // A random id matches no saved range. The panel would have no row to click for it, so the
    // action is performed directly.
    QuickSwitcher::perform({QuickSwitcherAction::Kind::loadRange, Uuid::random(), {}}, content->tabs(), library.get());
    QuickSwitcher::perform({QuickSwitcherAction::Kind::loadPreset, {}, u"CO Open"_s}, content->tabs(), library.get());
    EXPECT_EQ(content->tabs().sessions().size(), before);
    EXPECT_FALSE(content->tabs().activeSession());
}

TEST_F(RangeLibraryPresenterTest, RendersOverTheSampleSpot)
{
    saveRange("Premiums");
    content->tabs().open(sampleSpotID);
    models.bus.post(Command::showRangeLibrary);
    QCoreApplication::processEvents();
    ASSERT_TRUE(presenter->anchor().panel().isShown());
    // Under the window's header band, centred across it.
    const QRect card = presenter->anchor().panel().card()->geometry();
    EXPECT_GE(card.top(), InWindowPanel::headerBand);
    // The window is 1240 wide, so a centre from 618 to 622 passes, which leaves room for rounding
    // to whole pixels.
    EXPECT_NEAR(card.center().x(), content->width() / 2, 2);
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder itself along with its parents, and succeeds if it is already there.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    const QString path = folder.filePath(u"range-library-over-sample-spot-light.png"_s);
    // The picture is compared with nothing; the test only requires that it can be written.
    EXPECT_TRUE(content->grab().save(path)) << path.toStdString();
}
