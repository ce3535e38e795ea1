/*
 * Draws the main window to PNG files with its panels, sheets, overlay and alerts open in turn, in
 * light and dark and at two window sizes. A table of closures says how to open a surface, where to
 * find its own window if it has one, and how to close it again. The loop runs that table for each
 * theme and size: open, let events run, draw, save, close. It checks the page's scale and that the
 * images are written, and it compares no pixels. The order of the table matters, as the
 * first-launch question follows on from the welcome step.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/hands/SpotReplayStore.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/FirstLaunchSheet.h"
#include "Corvane/views/main/SaveSheetsOverWindow.h"
#include "Corvane/views/main/ShortcutsSheetHost.h"
#include "Corvane/views/main/WindowCommands.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace {

using WindowSurfacesRender = GuiTest;

// The window as drawn, with a separate sheet or alert window laid over it where the desktop
// puts a window-modal one: centred under the header.
QImage surfacesWindowImage(ContentView& content, QWidget* modal)
{
    QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared before the window is drawn into
    // it.
    image.fill(Qt::transparent);
    // Rendering covers the window and its child widgets, panels and overlays included. A dialog is
    // a window of its own and would be missing, which is why it is grabbed and painted on
    // afterwards.
    content.render(&image);
    if (modal) {
        modal->adjustSize();
        const QPixmap shown = modal->grab();
        QPainter painter(&image);
        // Centred across and 48 down from the top: a sheet 400 wide over a window 1240 wide lands
        // at x = 420.
        painter.drawPixmap((content.width() - shown.width()) / 2, 48, shown);
    }
    return image;
}

} // namespace

TEST_F(WindowSurfacesRender, EachPanelSheetOverlayAndAlertOverTheWindowInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    // Creates the folder with any missing parents, and succeeds when it is there already.
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // The models, the library and the window are built anew for each theme. The window is
        // declared after the objects its services point to, so it is destroyed before them.
        WindowModels models(mode);
        MemoryKeyValueStore legacy;
        RangeLibrary library(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults, legacy);
        // Starts closed, so the first-launch sheet does not lie over the other surfaces before its
        // own entries in the table move it on.
        FirstLaunch firstLaunch(FirstLaunch::Step::closed, *models.defaults, {});
        ContentView::Services services = models.services();
        services.library = &library;
        services.firstLaunch = &firstLaunch;
        ContentView content(services);
        content.tabs().setStore(models.store.get());
        ASSERT_TRUE(SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [&models] {
            return SampleSpot::make(models.executor, {}, AnalyticsRecorder{}, RangeStore::openRaises());
        }));
        // A second spot beside the sample: it gives the single delete a name to show and the
        // selection delete more than one record to count.
        auto spot = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        spot->setName("River study");
        models.container->mainContext().insert(spot);
        models.container->mainContext().save();
        models.store->refresh();
        // The full table shows the sample spot's played hand.
        {
            using Act = SpotReplayStore::ActionPlan;
            SpotReplayStore::Plan plan;
            // The chips add up: blinds of 50 and 100 make the 150 before the flop. A raise to 300
            // and a call of 200 on top of the 100 already in make 600 on the flop.
            plan.bigBlindChips = 100;
            plan.smallBlindChips = 50;
            plan.players = {{"hero", 1, "BTN", 10000, true, {"Ah", "Kd"}, {}},
                            {"villain", 2, "BB", 8000, false, {}, {}}};
            plan.streets = {
                {HHStreet::preflop,
                 {},
                 150,
                 {Act{"hero", ReplayVerb::raise, 300, false}, Act{"villain", ReplayVerb::call, 200, false}}},
                {HHStreet::flop, {"Ah", "7d", "2c"}, 600, {}}};
            SpotReplayStore::attach(plan, *models.store->spotModel(sampleSpotID), *models.store, true);
        }
        WindowCommands& commands = content.commands();

        // Each surface: how it opens, the window it is in when it is a window of its own, how it closes.
        struct Surface {
            const char* name;
            std::function<void()> open;
            // Called after open and again for each picture, since the dialog does not exist
            // earlier and a new one is made each time. Null means the surface is drawn inside the
            // window.
            std::function<QWidget*()> modal;
            std::function<void()> close;
        };
        const std::vector<Surface> surfaces{
            {"switcher", [&] { models.bus.post(Command::openCommand); }, [] { return nullptr; },
             [&] { commands.switcher().setPresented(false); }},
            {"first-launch-welcome", [&] { firstLaunch.setStep(FirstLaunch::Step::welcome); }, [] { return nullptr; },
             [] {}},
            {"first-launch-question", [&] { firstLaunch.setStep(FirstLaunch::Step::question); }, [] { return nullptr; },
             [&] {
                 // The welcome entry closes nothing, because this question entry takes the same
                 // sheet one step further. Answering here ends the first launch, and the wait
                 // gives the sheet time to leave before the next picture.
                 firstLaunch.answer(HeardFrom::skipped);
                 QTest::qWait(400);
             }},
            {"full-table", [&] { models.bus.post(Command::openHandTableLarge); }, [] { return nullptr; },
             [&] { commands.setShowsHandTableLarge(false); }},
            {"delete-one", [&] { commands.confirmDelete(spot); },
             [&]() -> QWidget* { return commands.deleteAlert().box(); },
             [&] { commands.deleteAlert().box()->reject(); }},
            {"delete-selection", [&] { commands.confirmDelete(models.store->recents()); },
             [&]() -> QWidget* { return commands.deleteSelectionAlert().box(); },
             [&] { commands.deleteSelectionAlert().box()->reject(); }},
            {"hand-history-import",
             [&] { models.bus.post(Command::importHandHistory, QUrl::fromLocalFile(u"/home/me/hands/2026-12.txt"_s)); },
             [&]() -> QWidget* { return commands.importSheet(); }, [&] { commands.importSheet()->reject(); }},
            {"save-spot",
             [&] {
                 // The sheet's model exists only once the sheet is raised, so the tags and the
                 // name are filled in afterwards.
                 content.tabs().raiseSaveSheet(SaveSheetPresentation::Sheet::spot);
                 SaveSpotSheet& sheet = commands.saveSheets().spotView()->model();
                 for (const QString& tag : {u"Bluff"_s, u"Overbet river"_s, u"3bet pot"_s}) {
                     // The draft holds one tag at a time, so each is committed before the next is
                     // set.
                     sheet.setTagDraft(tag);
                     sheet.commitTagDraft();
                 }
                 sheet.setNameText(u"river study"_s);
                 // The name differs from the stored “River study” only in its capital. Saving
                 // comes before the picture, so the image shows the state the sheet is left in by
                 // that attempt.
                 sheet.save();
             },
             [] { return nullptr; }, [&] { content.tabs().setSaveSheets({}); }},
            {"save-range", [&] { models.bus.post(Command::saveRange); }, [] { return nullptr; },
             [&] { content.tabs().setSaveSheets({}); }},
            {"shortcuts", [&] { models.bus.post(Command::showShortcuts); }, [] { return nullptr; },
             [&] { content.shortcutsSheet().anchor().setPresented(false); }},
            {"hand-setup", [&] { models.bus.post(Command::newHandEntry); },
             [&]() -> QWidget* { return commands.handEntrySheet(); }, [&] { commands.handEntrySheet()->reject(); }},
        };
        // Pairs the scale expected with the window size that should give it. The page's own scale
        // is checked below before anything is drawn, so a file marked @1.5 cannot hold a page at
        // another scale.
        for (const auto& [scale, size] : {std::pair{1.0, QSize(1240, 860)}, std::pair{1.5, QSize(1860, 1575)}}) {
            content.resize(size);
            content.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
            // The sample spot must be in front, since the full table and the save sheets act on
            // the active tab.
            content.tabs().open(sampleSpotID);
            QCoreApplication::processEvents();
            EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content.page()), scale);
            for (const Surface& surface : surfaces) {
                const QString file = folder.filePath(u"window-%1-%2@%3.png"_s.arg(QString::fromLatin1(surface.name))
                                                         .arg(QString::fromLatin1(name))
                                                         .arg(scale));
                SCOPED_TRACE(file.toStdString());
                surface.open();
                // Lets the event loop show and lay out the surface before it is drawn.
                QTest::qWait(50);
                EXPECT_TRUE(surfacesWindowImage(content, surface.modal()).save(file));
                // Closed before the next surface opens, so that no image shows two of them on top
                // of each other.
                surface.close();
                QCoreApplication::processEvents();
            }
        }
    }
}
