#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/HeaderBar.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/StoreAlertBand.h"
#include "CorvanePersistence/startup/StoreMessages.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace corvane;
using namespace Qt::StringLiterals;
using StoreStartup::AlertTier;

namespace {

const std::vector<StoreStartup::Alert> startupAlerts{
    {AlertTier::info, "An earlier library was set aside in ~/.local/share/Corvane/Backups/quarantine-20261217-040000. "
                      "Your spots from before are in it."},
    {AlertTier::error, "Corvane could not lock this library, so it cannot tell whether another copy of Corvane has "
                       "it open. Run only one at a time."},
};

ContentView::Services services(const StoreBandModel& band, const Theme& theme)
{
    static CommandBus bus;
    return ContentView::Services{.band = band, .theme = theme, .bus = bus};
}

} // namespace

using ContentViewTest = GuiTest;

TEST_F(ContentViewTest, TheBandShowsOneRowPerAlertAndWrapsToItsWidth)
{
    Theme theme(ThemeMode::light);
    StoreBandModel band;
    ContentView view(services(band, theme));
    view.resize(1240, 860);
    view.show();
    EXPECT_FALSE(view.alertBand()->isVisible());
    EXPECT_EQ(view.header()->height(), HeaderBar::barHeight);

    band.postStartupAlerts(startupAlerts, true);
    EXPECT_TRUE(view.alertBand()->isVisible());
    const auto& alertBand = static_cast<const StoreAlertBand&>(*view.alertBand());
    const std::vector<QRect> wide = alertBand.rowRects(1240);
    ASSERT_EQ(wide.size(), 3u);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wide[i].left(), StoreAlertBand::margin);
        EXPECT_EQ(wide[i].right(), 1240 - StoreAlertBand::margin - 1);
        if (i > 0) {
            EXPECT_EQ(wide[i].top(), wide[i - 1].bottom() + 1 + StoreAlertBand::rowSpacing);
        }
    }
    EXPECT_EQ(alertBand.heightForWidth(1240), wide.back().bottom() + 1 + StoreAlertBand::margin);
    // A narrow window wraps the long messages onto more lines.
    EXPECT_GT(alertBand.rowRects(480)[2].height(), wide[2].height());
}

TEST_F(ContentViewTest, RunsItsStartupHookOnceAndMarksItsFirstPaint)
{
    Theme theme(ThemeMode::light);
    StoreBandModel band;
    ContentView view(services(band, theme));
    int shown = 0;
    int painted = 0;
    QObject::connect(&view, &ContentView::firstShown, [&] { ++shown; });
    QObject::connect(&view, &ContentView::firstPainted, [&] { ++painted; });
    view.resize(400, 300);
    for (int round = 0; round < 2; ++round) {
        view.show();
        QElapsedTimer waited;
        waited.start();
        while (painted == 0 && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        view.update();
        QCoreApplication::processEvents();
        view.hide();
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(painted, 1);
}

TEST_F(ContentViewTest, TheMainWindowClosesOnlyOnceTheQuitLetsItThrough)
{
    Theme theme(ThemeMode::light);
    StoreBandModel band;
    bool mayClose = false;
    MainWindow window(new ContentView(services(band, theme)), [&] { return mayClose; });
    int requests = 0;
    QObject::connect(&window, &MainWindow::quitRequested, [&] { ++requests; });
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(requests, 1);
    mayClose = true;
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(requests, 1);
}

TEST_F(ContentViewTest, RendersTheFirstWindowWithAlertsInLightAndDark)
{
    const QDir folder(QStringLiteral(CORVANE_RENDER_DIR));
    ASSERT_TRUE(folder.mkpath(u"."_s));
    StoreBandModel band;
    band.postStartupAlerts(startupAlerts, true);
    for (auto [mode, name] : {std::pair{ThemeMode::light, "light"}, std::pair{ThemeMode::dark, "dark"}}) {
        Theme theme(mode);
        ContentView view(services(band, theme));
        view.resize(1240, 860);
        view.show();
        for (const double ratio : {1.0, 2.0}) {
            const QString file =
                folder.filePath(u"first-window-%1@%2x.png"_s.arg(QString::fromLatin1(name)).arg(int(ratio)));
            SCOPED_TRACE(file.toStdString());
            QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            view.render(&image);
            EXPECT_TRUE(image.save(file));
            EXPECT_EQ(QImage(file).size(), QSize(1240, 860) * ratio);
        }
    }
}

TEST_F(ContentViewTest, StacksHeaderBandTabStripDividerAndPageAndScalesTheTabStripRow)
{
    Theme theme(ThemeMode::light);
    StoreBandModel band;
    band.postStartupAlerts(startupAlerts, false);
    ContentView view(services(band, theme));
    view.resize(1240, 860);
    view.show();
    EXPECT_FALSE(view.tabStripRow()->isVisible());

    auto* strip = new QWidget;
    view.setTabStrip(strip);
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.tabStripRow()->isVisible());
    EXPECT_EQ(strip->parentWidget(), view.tabStripRow());
    const std::vector<const QWidget*> rows{view.header(), view.alertBand(), view.tabStripRow(), view.page()};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(rows[i]->y(), rows[i - 1]->y());
    }
    EXPECT_EQ(view.header()->y(), 0);
    // One divider pixel between the tab strip row and the page.
    EXPECT_EQ(view.page()->y(), view.tabStripRow()->geometry().bottom() + 2);
    EXPECT_EQ(view.page()->geometry().bottom(), 859);
    EXPECT_EQ(view.tabStripRow()->height(), 34);

    // A window taller than 1050 and wider than 949 scales the workspace; the header stays.
    view.resize(2400, 1260);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(strip), 1.2);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(view.page()), 1.2);
    EXPECT_EQ(view.tabStripRow()->height(), 41);
    EXPECT_EQ(view.header()->height(), HeaderBar::barHeight);
}
