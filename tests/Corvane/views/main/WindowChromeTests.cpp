#include "Corvane/app/CommandBus.h"
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/spots/StoreBandModel.h"
#include "Corvane/views/main/ContentView.h"
#include "Corvane/views/main/MainWindow.h"
#include "Corvane/views/main/WindowChrome.h"
#include "tests/Corvane/support/GuiTest.h"
#include "tests/Corvane/support/WindowTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

// The main window on a screen whose visible area the test chooses, with Shift as the test says.
class WindowChromeTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        models = std::make_unique<windowtest::WindowModels>();
    }
    void TearDown() override
    {
        window.reset();
        models.reset();
        GuiTest::TearDown();
    }

    MainWindow& open(bool anyShape = false)
    {
        auto* content = new ContentView(models->services());
        window = std::make_unique<MainWindow>(
            content, [] { return true; }, anyShape,
            ChromeDesktop{
                .visibleArea = [this] { return visible; },
                .shiftHeld = [this] { return shift; },
                .quietPeriod = quietPeriod,
            });
        window->move(50, 40);
        window->show();
        // The launch conform runs on the turn after the window is shown.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return *window;
    }

    WindowChromeInstaller& chrome() { return window->chrome(); }

    // The available area whose windows have this content rectangle, frame included.
    QRect areaForContent(const QRect& content) const
    {
        const QRect frame = window->frameGeometry();
        const QRect inside = window->geometry();
        return content.marginsAdded(QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                                             frame.right() - inside.right(), frame.bottom() - inside.bottom()));
    }
    QSize content() const { return window->content()->size(); }

    // The window's resize as the desktop delivers it, step after step.
    void resizeContent(QSize size)
    {
        window->resize(window->size() + (size - content()));
        QCoreApplication::processEvents();
    }

    // A resize to the content size, answered once its quiet period is over.
    void settleAt(QSize size)
    {
        resizeContent(size);
        chrome().settle();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<windowtest::WindowModels> models;
    std::optional<QRect> visible = QRect(0, 0, 2560, 1400);
    std::chrono::milliseconds quietPeriod = ChromeDesktop{}.quietPeriod;
    bool shift = false;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(WindowChromeTest, OpensWithItsContentAtTheDefaultSizeAndKeepsTheMinimum)
{
    MainWindow& main = open();
    EXPECT_EQ(content(), QSize(1240, 860));
    EXPECT_EQ(main.content()->minimumSize(), QSize(949, 654));
    EXPECT_FALSE(chrome().isResizePending());
    main.resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_GE(content().width(), 949);
    EXPECT_GE(content().height(), 654);
}

TEST_F(WindowChromeTest, ConformsATooWideWindowToTheVisibleAreaWithItsTopEdgeKept)
{
    // The conform acts on the sizes as resized, before any quiet period would answer them,
    // however slowly the steps run.
    quietPeriod = std::chrono::hours(1);
    open();
    visible = areaForContent(QRect(0, 0, 1440, 900));
    window->resize(window->size() + (QSize(3000, 700) - content()));
    QCoreApplication::processEvents();
    const QPoint topLeft = window->geometry().topLeft();
    chrome().conformWindowShape();
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(1440, 900));
    EXPECT_EQ(window->geometry().topLeft(), topLeft);

    // Without a screen the width is kept and the height raised to half of it.
    visible.reset();
    window->resize(window->size() + (QSize(3000, 700) - content()));
    QCoreApplication::processEvents();
    chrome().conformWindowShape();
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(3000, 1500));
}

TEST_F(WindowChromeTest, SwitchingAnyShapeOnNeverResizesAndSwitchingItOffConformsOnce)
{
    open(true);
    settleAt(QSize(2400, 700));
    EXPECT_EQ(content(), QSize(2400, 700));
    chrome().update(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(2400, 700));
    chrome().update(false);
    EXPECT_EQ(content(), QSize(2400, 700));
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(2400, 1200));
}

TEST_F(WindowChromeTest, ABurstOfResizesIsALiveResizeAnsweredWhenItEnds)
{
    open();
    settleAt(QSize(1600, 900));
    ASSERT_EQ(content(), QSize(1600, 900));
    const WorkspaceContext& context = window->content()->context();

    resizeContent(QSize(1800, 900));
    EXPECT_TRUE(chrome().isResizePending());
    EXPECT_FALSE(context.liveResize());
    resizeContent(QSize(2000, 900));
    EXPECT_TRUE(context.liveResize());
    EXPECT_TRUE(chrome().isInLiveResize());
    chrome().settle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(context.liveResize());
    // A side edge dragged past twice the height stops there; the height stays.
    EXPECT_EQ(content(), QSize(1800, 900));
    EXPECT_FALSE(chrome().isResizePending());
    EXPECT_FALSE(chrome().proxy().drag());
}

TEST_F(WindowChromeTest, ASingleResizeIsAnsweredAsOneProposal)
{
    open();
    settleAt(QSize(1600, 900));
    // Both edges moved: the nearest allowed size, on the line w = 1.3·h + 99.2.
    settleAt(QSize(1000, 1000));
    EXPECT_EQ(content(), QSize(1149, 807));
    EXPECT_FALSE(window->content()->context().liveResize());
}

TEST_F(WindowChromeTest, WithShiftHeldADragKeepsTheProportionsItStartedWith)
{
    open();
    settleAt(QSize(1600, 1000));
    shift = true;
    resizeContent(QSize(1650, 1005));
    resizeContent(QSize(1700, 1010));
    chrome().settle();
    QCoreApplication::processEvents();
    // 1700 × 1062.5, the start's 1.6 : 1, in whole pixels.
    EXPECT_EQ(content(), QSize(1700, 1062));
}

TEST_F(WindowChromeTest, ZoomingOnAWideScreenTakesTheZoomFrameAndZoomingAgainGoesBack)
{
    open();
    visible = areaForContent(QRect(100, 50, 2560, 1000));
    settleAt(QSize(1240, 860));
    const QRect before = window->geometry();

    toggleZoom(*window);
    QCoreApplication::processEvents();
    chrome().settle();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isMaximized());
    // Twice the height, centred on the area, its top at the area's top.
    EXPECT_EQ(window->geometry(), QRect(380, 50, 2000, 1000));
    EXPECT_EQ(content(), QSize(2000, 1000));
    // The installer's own resizes are no proposals of the user's.
    chrome().settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), QSize(2000, 1000));

    toggleZoom(*window);
    QCoreApplication::processEvents();
    chrome().settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(WindowChromeTest, AWindowInFullScreenIsNeverConformedAndTellsTheViews)
{
    open();
    window->showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->content()->context().fullScreen());
    const QSize full = content();
    chrome().conformWindowShape();
    chrome().settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), full);
    window->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->content()->context().fullScreen());
}

TEST_F(WindowChromeTest, TheWorkspaceScaleFollowsTheWindow)
{
    open();
    settleAt(QSize(2400, 1260));
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(window->content()->page()), 1.2);
    settleAt(QSize(1240, 860));
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(window->content()->page()), 1);
}
