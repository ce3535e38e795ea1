// The main window over a library holding the sample spot, driven as a player would: real
// clicks and keys through the window, the pages, the toast and the spot's blocks.
#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/Palette.h"
#include "Corvane/equity/EquityRuns.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SampleSpot.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/analysis/SpotAnalysisGear.h"
#include "Corvane/views/analysis/SpotPreflopGear.h"
#include "Corvane/views/equity/EquityCountInfo.h"
#include "Corvane/views/equity/EquityView.h"
#include "Corvane/views/home/StartPage.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/ranges/GroupEditors.h"
#include "Corvane/views/ranges/MatrixView.h"
#include "CorvaneCore/base/KeyValueStore.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/IdleWork.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using namespace corvane;
using namespace corvane::windowtest;
using namespace Qt::StringLiterals;

namespace samplewindowtest {

class SampleWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        library = std::make_unique<RangeLibrary>(*models.container, RangeLibrary::StoreCalls::live(), *models.defaults,
                                                 legacy);
        ContentView::Services services = models.services();
        services.library = library.get();
        services.equity = computeEquityRound;
        content = std::make_unique<ContentView>(services);
        content->resize(1400, 900);
        content->tabs().setStore(models.store.get());
        ASSERT_TRUE(SampleSpot::seedIfNeeded(*models.store, *models.defaults, false, [this] {
            return SampleSpot::make(models.executor, computeEquityRound, AnalyticsRecorder{}, RangeStore::openRaises());
        }));
        content->show();
        content->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(content.get()));
    }

    void TearDown() override
    {
        content.reset();
        library.reset();
        GuiTest::TearDown();
    }

    TabManager& tabs() const { return content->tabs(); }
    SpotSession* sample() const
    {
        for (const auto& session : tabs().sessions())
            if (session->spotID() == sampleSpotID)
                return session.get();
        return nullptr;
    }
    WorkspaceView* front() const { return qobject_cast<WorkspaceView*>(content->currentPage()); }

    // Opens the sample spot as the tab in front and waits for its page to settle.
    WorkspaceView& openSample()
    {
        tabs().open(sampleSpotID);
        EXPECT_TRUE(QTest::qWaitFor([this] { return front() != nullptr; }));
        QTest::qWait(100);
        return *front();
    }

    // The window's point at a widget's point.
    QPoint inWindow(const QWidget& widget, QPoint at) const { return widget.mapTo(content.get(), at); }

    // The Analysis block: the one whose tools hold the preflop gear.
    Block* analysisBlock(WorkspaceView& page) const
    {
        for (Block* block : page.blockCards())
            if (block->findChild<SpotPreflopGear*>())
                return block;
        return nullptr;
    }

    WindowModels models;
    MemoryKeyValueStore legacy;
    std::unique_ptr<RangeLibrary> library;
    std::unique_ptr<ContentView> content;
};

TEST_F(SampleWindowTest, EscapeAfterGoingHomeAndBackClearsTheSelection)
{
    WorkspaceView& page = openSample();
    MatrixView& grid = page.grid();
    const MatrixModel& model = grid.model();
    for (const auto& [row, col] : {std::pair{0, 1}, std::pair{1, 1}})
        QTest::mouseClick(content->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                          inWindow(grid, grid.geometry().cellRect(row, col).center().toPoint()));
    ASSERT_EQ(model.selectedCells().size(), 2u);

    tabs().setActiveID(std::nullopt);
    QTest::qWait(50);
    tabs().open(sampleSpotID);
    QTest::qWait(50);
    ASSERT_EQ(front(), &page);
    ASSERT_EQ(model.selectedCells().size(), 2u);
    // The key goes where the window sends it, whatever has the focus now.
    QTest::keyClick(content->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(model.selectedCells().empty());

    // Home in front takes its own Escape; the spot behind keeps its selection.
    QTest::mouseClick(content->windowHandle(), Qt::LeftButton, Qt::ShiftModifier,
                      inWindow(grid, grid.geometry().cellRect(2, 2).center().toPoint()));
    tabs().setActiveID(std::nullopt);
    QTest::qWait(50);
    QTest::keyClick(content->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(model.selectedCells().size(), 1u);
}

TEST_F(SampleWindowTest, ADoubleClickOnTheSampleRowOpensItAndLeavesItsRangesAlone)
{
    auto* home = qobject_cast<StartPage*>(content->currentPage());
    ASSERT_TRUE(home);
    QTest::qWait(100);
    const auto row = home->blockModel().row(HomeCardProbe::Key{HomeCardProbe::Section::allSpots, sampleSpotID});
    ASSERT_TRUE(row);
    QListView& list = *home->blockView();
    const QRect rect = list.visualRect(home->blockModel().index(*row));
    ASSERT_TRUE(list.viewport()->rect().contains(rect.center()));

    QTest::mouseDClick(content->windowHandle(), Qt::LeftButton, {}, inWindow(*list.viewport(), rect.center()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return front() != nullptr; }));
    SpotSession* spot = sample();
    ASSERT_TRUE(spot);
    EXPECT_EQ(tabs().activeID(), spot->id());
    EXPECT_FALSE(spot->undoManager().canUndo());
    QTest::qWait(100);

    // The explanation of Equity's counts still counts the villain's whole range.
    EquityView* equity = front()->findChild<EquityView*>();
    ASSERT_TRUE(equity);
    ASSERT_TRUE(QTest::qWaitFor([equity] { return equity->countInfo() != nullptr; }));
    EXPECT_EQ(equity->countInfo()->text(),
              u"42 of Villain 1’s 427 combos hold your J♥ or J♦. He can’t have those here, so Equity counts 385."_s);

    // A double click of its own on the new page is the page's: its first press is a fresh one.
    MatrixView& grid = front()->grid();
    QTest::mouseDClick(content->windowHandle(), Qt::LeftButton, {},
                       inWindow(grid, grid.geometry().cellRect(6, 6).center().toPoint()));
    EXPECT_TRUE(spot->undoManager().canUndo());
}

TEST_F(SampleWindowTest, TheSaveSpotToastStandsItsInsetAboveThePageBottom)
{
    openSample();
    models.bus.post(Command::saveSpot);
    ToastHost* host = content->toastHost();
    ASSERT_TRUE(QTest::qWaitFor([host] { return host->toast() && host->toast()->isVisible(); }));
    const Toast& toast = *host->toast();
    QWidget& pageArea = *host->parentWidget();
    const QPointF bottom = QPointF(toast.mapTo(&pageArea, QPoint(0, 0))) + toast.bubbleRect().bottomLeft();
    EXPECT_NEAR(bottom.y(), pageArea.height() - ContentView::toastInset, 1.0);
    EXPECT_NEAR(QPointF(toast.mapTo(&pageArea, QPoint(0, 0))).x() + toast.bubbleRect().center().x(),
                pageArea.width() / 2.0, 1.0);
}

// The dot of either gear in a render of the Analysis block's title row: Hero-coloured pixels
// inside the gear's own rectangle, about as many as a 6-point disc has, and none without it.
TEST_F(SampleWindowTest, BothGearsShowTheirDotInTheAnalysisHeader)
{
    WorkspaceView& page = openSample();
    SpotSession& spot = *sample();
    Block* block = analysisBlock(page);
    ASSERT_TRUE(block);
    const QColor hero = Palette::accent.resolve(Appearance::light);
    // The block's header: its title row and the tools beside it.
    auto header = [&] {
        QRect band = QRect(block->titleRow()->mapTo(block, QPoint(0, 0)), block->titleRow()->size());
        if (block->tool())
            band |= QRect(block->tool()->mapTo(block, QPoint(0, 0)), block->tool()->size());
        QImage shot(block->size(), QImage::Format_ARGB32);
        shot.fill(Qt::white);
        block->render(&shot);
        return std::pair{shot, band};
    };
    auto dotPixels = [&](SpotOverrideGear& gear) {
        const auto [shot, band] = header();
        const QRect area = QRect(gear.mapTo(block, QPoint(0, 0)), gear.size()) & band;
        EXPECT_EQ(area.size(), gear.size());
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.red() - hero.red()) + std::abs(pixel.green() - hero.green()) +
                        std::abs(pixel.blue() - hero.blue()) <=
                    24)
                    ++count;
            }
        return count;
    };
    auto saveHeader = [&](const QString& file) {
        const auto [shot, band] = header();
        const QImage part = shot.copy(band);
        return part.scaled(part.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file);
    };
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));

    // On the sample's flop the Analysis gear shows.
    auto* analysisGear = block->findChild<SpotAnalysisGear*>();
    ASSERT_TRUE(analysisGear);
    ASSERT_TRUE(QTest::qWaitFor([analysisGear] { return analysisGear->isVisible(); }));
    EXPECT_EQ(dotPixels(*analysisGear), 0);
    spot.setAnalysisOverrides({{"preflopStrengthPreset", "Classic 3-tier"}});
    QTest::qWait(50);
    EXPECT_GE(dotPixels(*analysisGear), 20);
    EXPECT_TRUE(saveHeader(folder.filePath(u"analysis-header-gear-dot.png"_s)));

    // On an empty board the preflop gear does.
    spot.boardSlots().clear();
    auto* preflopGear = block->findChild<SpotPreflopGear*>();
    ASSERT_TRUE(preflopGear);
    ASSERT_TRUE(QTest::qWaitFor([preflopGear] { return preflopGear->isVisible(); }, 5000));
    QTest::qWait(50);
    EXPECT_GE(dotPixels(*preflopGear), 20);
    EXPECT_TRUE(saveHeader(folder.filePath(u"analysis-header-preflop-gear-dot.png"_s)));
    spot.setAnalysisOverrides({});
    QTest::qWait(50);
    EXPECT_EQ(dotPixels(*preflopGear), 0);
}

// With every block shown and a group card open, a window left alone settles and then does
// next to nothing: no layout or paint loop keeps a core busy.
TEST_F(SampleWindowTest, AnOpenGroupCardLeavesTheWindowIdle)
{
    // Setting a flag reloads the maps: the keys are read first.
    const BlockVisibility::Flags blocks = models.blocks.visible();
    for (const auto& [key, shown] : blocks) {
        models.blocks.setVisible(key, true);
        models.blocks.setFolded(key, false);
    }
    WorkspaceView& page = openSample();
    MatrixModel& model = sample()->activeModel();
    const RangeGroup group = model.createGroup({0, 14});
    model.setOpenGroup(group.id);
    QTest::qWait(1500);
    const QList<FirstFitRows*> arrangements = page.findChildren<FirstFitRows*>();
    ASSERT_FALSE(arrangements.isEmpty());

    test::LayoutRequestCounter counter;
    for (FirstFitRows* rows : arrangements) {
        ASSERT_TRUE(rows->isVisible());
        rows->installEventFilter(&counter);
    }
    QTest::qWait(1000);
    EXPECT_LE(counter.requests, 2 * int(arrangements.size()));

    const double start = test::processCpuSeconds();
    ASSERT_GE(start, 0);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(10000);
    const double used = test::processCpuSeconds() - start;
    const double share = used / (double(clock.elapsed()) / 1000.0);
    std::printf("idle processor share over %.1f s: %.2f %% (%.3f s)\n", double(clock.elapsed()) / 1000.0, share * 100,
                used);
    // A settled window measures about half a percent of a core; the layout loop it guards
    // against took a whole one. The bound leaves room for a loaded two-core machine, whose timer
    // and paint wake-ups cost more, without letting any loop through.
    EXPECT_LT(share, 0.05);
}

} // namespace samplewindowtest
