/*
 * Renders the main window with the save-spot sheet, the save-range sheet or the shortcuts list
 * open and writes the pictures as PNG files. Two theme modes, two window sizes and three surfaces
 * give twelve images. Models and content are built once per theme mode, and the surfaces open in
 * turn in that one window, so each has to be closed before the next. The expectations cover the
 * page scale and the writing of the files, not what the pictures show.
 */
#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/InWindowPanelAnchor.h"
#include "Corvane/home/SaveSpotSheet.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/SaveSheetsOverWindow.h"
#include "Corvane/views/main/ShortcutsSheetHost.h"
#include "Corvane/views/main/WindowCommands.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvanePersistence/library/RecordCreation.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "CorvanePersistence/store/ModelContext.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

using SaveSheetsRender = GuiTest;

TEST_F(SaveSheetsRender, TheSaveSheetsAndTheShortcutsOverTheWindowInLightAndDarkAtBothScales)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        // Rebuilt for each mode, so nothing stored during the light pass carries over to the dark
        // one. The library must be declared before the content, which gets a pointer to it and is
        // destroyed first.
        WindowModels models(mode);
        MemoryKeyValueStore legacy;
        RangeLibrary library(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults, legacy);
        ContentView::Services services = models.services();
        services.library = &library;
        ContentView content(services);
        content.tabs().setStore(models.store.get());
        auto taken = RecordCreation::firstWriteSpot(std::chrono::system_clock::now());
        taken->setName("River bluff");
        models.container->mainContext().insert(taken);
        models.container->mainContext().save();
        models.store->createFolder("Turn barrels", false);
        models.store->refresh();
        SaveSheetsOverWindow& sheets = content.commands().saveSheets();

        const std::vector<std::pair<const char*, std::function<void()>>> surfaces{
            {"save-spot",
             [&] {
                 models.bus.post(Command::saveSpot);
                 SaveSpotSheet& sheet = sheets.spotView()->model();
                 for (const QString& tag : {u"Bluff"_s, u"Overbet river"_s, u"3bet pot"_s}) {
                     sheet.setTagDraft(tag);
                     sheet.commitTagDraft();
                 }
                 // Differs only in case from the stored "River bluff". The save runs before the
                 // picture is taken, so the image shows the window as that attempt leaves it.
                 sheet.setNameText(u"river bluff"_s);
                 sheet.save();
             }},
            {"save-range", [&] { models.bus.post(Command::saveRange); }},
            {"shortcuts", [&] { models.bus.post(Command::showShortcuts); }},
        };
        // The width grows by exactly 1.5 (1240 to 1860), while the height grows by more: 1.5 times
        // 860 would be 1290.
        for (const auto& [scale, size] : {std::pair{1.0, QSize(1240, 860)}, std::pair{1.5, QSize(1860, 1575)}}) {
            content.resize(size);
            content.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
            SpotSession& draft = content.tabs().newSpot(SpotStartsWith::hero);
            draft.heroModel().fillAll(0.5);
            QCoreApplication::processEvents();
            EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content.page()), scale);
            for (const auto& [surface, open] : surfaces) {
                const QString file = folder.filePath(u"window-%1-%2@%3.png"_s.arg(QString::fromLatin1(surface))
                                                         .arg(QString::fromLatin1(name))
                                                         .arg(scale));
                SCOPED_TRACE(file.toStdString());
                open();
                QTest::qWait(50);
                QImage image(content.size(), QImage::Format_ARGB32_Premultiplied);
                // A new QImage holds uninitialised pixels, so it is cleared before the window is
                // drawn onto it.
                image.fill(Qt::transparent);
                content.render(&image);
                EXPECT_TRUE(image.save(file));
                // Both resets run whichever surface was open; a surface left up would appear in
                // the next picture too.
                content.tabs().setSaveSheets({});
                content.shortcutsSheet().anchor().setPresented(false);
                QCoreApplication::processEvents();
            }
            content.tabs().close(draft, false);
        }
    }
}
