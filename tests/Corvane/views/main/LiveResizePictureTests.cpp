/*
 * Checks how a picture of the content stands in for the real content while a window is dragged to
 * a new size. The context's live-resize flag opens and closes the drag, and the picture decides
 * whether to hold the last layout or lay the content out again. Size and scale changes made during
 * the drag reach the content when the flag is cleared.
 */
#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/views/main/LiveResizePicture.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// A window with its context and a picture filling it, over content that counts its layouts.
class LiveResizePictureTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        window = std::make_unique<QWidget>();
        context = new WorkspaceContext(window.get());
        // Created without a parent and handed to the picture, so TearDown has only the window to
        // reset.
        content = new QWidget;
        picture = new LiveResizePicture(content, window.get());
    }
    void TearDown() override
    {
        window.reset();
        GuiTest::TearDown();
    }

    void show(QSize size)
    {
        window->resize(size);
        picture->resize(size);
        window->show();
        QCoreApplication::processEvents();
    }

    void dragTo(QSize size)
    {
        window->resize(size);
        picture->resize(size);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    WorkspaceContext* context = nullptr;
    QWidget* content = nullptr;
    LiveResizePicture* picture = nullptr;
};

} // namespace

TEST_F(LiveResizePictureTest, ADragStretchesThePictureOfTheLastLayout)
{
    show(QSize(1200, 800));
    EXPECT_EQ(content->size(), QSize(1200, 800));

    // The flag goes up before the size changes, so the first step of the drag already finds the
    // content held.
    context->setLiveResize(true);
    dragTo(QSize(1500, 800));
    EXPECT_TRUE(picture->isShowingSnapshot());
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(content->size(), QSize(1200, 800));
    EXPECT_EQ(picture->laidOut(), (DrawnLayout{QSizeF(1200, 800), 1}));
    // The stretch is the live size over the size last laid out: 1500 / 1200 = 1.25 across and 800
    // / 800 = 1 down.
    EXPECT_EQ(LiveResizeHold::stretch(picture->laidOut().size, QSizeF(picture->size())),
              (LiveResizeHold::Stretch{1.25, 1}));

    // A new scale waits for the end of the drag.
    context->setScale(1.3);
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content), 1);
    EXPECT_TRUE(WorkspaceContext::liveResizeOf(content));

    context->setLiveResize(false);
    EXPECT_FALSE(picture->isShowingSnapshot());
    EXPECT_TRUE(content->isVisible());
    EXPECT_EQ(content->size(), QSize(1500, 800));
    EXPECT_DOUBLE_EQ(WorkspaceContext::scaleOf(content), 1.3);
    EXPECT_FALSE(picture->hold().held());
}

TEST_F(LiveResizePictureTest, APictureFirstDrawnDuringADragLaysOutAtTheLiveSize)
{
    // The drag starts before the first show, so there is no earlier layout to stretch.
    context->setLiveResize(true);
    show(QSize(1300, 900));
    EXPECT_FALSE(picture->isShowingSnapshot());
    EXPECT_EQ(content->size(), QSize(1300, 900));
}
