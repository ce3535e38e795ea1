#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/app/window/ShellZoom.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;

TEST(ShellZoom, ScaleForSize)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        QSizeF size;
        double scale;
    };
    const Case cases[] = {
        {{949, 653.6923076923076}, 1},
        {{3000, 1050}, 1},
        {{1898, 2100}, 2},
        {{2400, 1260}, 1.2},                // height-bound
        {{1200, 2100}, 1.2644889357218125}, // width-bound: 1200 / 949
        {{500, 400}, 1},
        {{infinity, 2100}, 1},
        {{1898, std::numeric_limits<double>::quiet_NaN()}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        EXPECT_NEAR(ShellZoom::scale(c.size), c.scale, 1e-9);
    }
}

TEST(ShellZoom, RootResizeReachesEveryViewInside)
{
    int argc = 1;
    char name[] = "CorvaneAppTests";
    char* argv[] = {name};
    QApplication app(argc, argv);

    QWidget root;
    auto* context = new WorkspaceContext(&root);
    new ShellZoom(&root, context);
    auto* panel = new QWidget(&root);
    auto* cell = new QWidget(panel);
    QWidget elsewhere;
    root.show(); // a hidden widget gets its resize events only when it is shown

    int changes = 0;
    QObject::connect(context, &WorkspaceContext::scaleChanged, [&] { ++changes; });
    root.resize(1898, 2100);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(cell), 2.0);
    root.resize(1898, 2100);
    root.resize(2000, 2100); // still height-bound at 2
    EXPECT_EQ(changes, 1);
    root.resize(1200, 2100);
    EXPECT_NEAR(WorkspaceContext::scaleOf(panel), 1.2644889357218125, 1e-12);
    EXPECT_EQ(changes, 2);

    // A window that sets nothing reads the defaults.
    EXPECT_EQ(WorkspaceContext::find(&elsewhere), nullptr);
    EXPECT_EQ(WorkspaceContext::scaleOf(&elsewhere), 1.0);
    EXPECT_FALSE(WorkspaceContext::fullScreenOf(&elsewhere));
    EXPECT_FALSE(WorkspaceContext::liveResizeOf(&elsewhere));

    int fullScreen = 0;
    QObject::connect(context, &WorkspaceContext::fullScreenChanged, [&] { ++fullScreen; });
    context->setFullScreen(true);
    context->setFullScreen(true);
    EXPECT_TRUE(WorkspaceContext::fullScreenOf(cell));
    EXPECT_EQ(fullScreen, 1);
}

TEST(ShellZoom, ViewsReadTheNearestContextForAsLongAsItLives)
{
    int argc = 1;
    char name[] = "CorvaneAppTests";
    char* argv[] = {name};
    QApplication app(argc, argv);

    QWidget root;
    auto* outer = new WorkspaceContext(&root);
    outer->setScale(2);
    auto* panel = new QWidget(&root);
    auto* cell = new QWidget(panel);
    // A panel with a context of its own, as a popover carries: its views read that one.
    auto* inner = new WorkspaceContext(panel);
    inner->setScale(1.5);
    EXPECT_EQ(WorkspaceContext::find(cell), inner);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(&root), 2);

    // A second context on the same widget stands by while the first lives, and takes over after.
    auto* spare = new WorkspaceContext(panel);
    spare->setScale(3);
    EXPECT_EQ(WorkspaceContext::find(cell), inner);
    delete inner;
    EXPECT_EQ(WorkspaceContext::find(cell), spare);
    delete spare;
    EXPECT_EQ(WorkspaceContext::find(cell), outer);

    // A view moved under another window reads that window's context.
    QWidget other;
    auto* otherContext = new WorkspaceContext(&other);
    cell->setParent(&other);
    EXPECT_EQ(WorkspaceContext::find(cell), otherContext);
    delete cell;
    EXPECT_EQ(WorkspaceContext::find(panel), outer);
}
