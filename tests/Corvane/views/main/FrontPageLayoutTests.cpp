/*
 * Checks a layout that stacks several pages in one area and shows just the front one. The fixture
 * puts four pages into a FrontPageLayout on a plain widget, and each test then calls setFront,
 * resizes the area or deletes a page. What counts is as much what doesn't happen: pages behind get
 * no events, no new size and no focus. Events are processed after each switch, so that posted
 * layout work has arrived before the checks.
 */
#include "Corvane/views/main/FrontPageLayout.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace corvane;

namespace {

// Counts what reaches one page: showing, hiding, resizing and the updates switch.
class FrontPageEvents : public QObject {
public:
    // The filter sees the page's events before the page does; Qt drops it by itself when this
    // object is destroyed.
    explicit FrontPageEvents(QWidget& page) { page.installEventFilter(this); }
    int count = 0;

protected:
    // Each listed type adds one to the same count, so a test can ask for zero without caring which
    // event came.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::UpdateLater:
        case QEvent::UpdateRequest:
        case QEvent::LayoutRequest: ++count; break;
        default: break;
        }
        // False passes the event on, so watching a page doesn't change how it behaves.
        return false;
    }
};

class FrontPageLayoutTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        area = std::make_unique<QWidget>();
        pages = new FrontPageLayout(area.get());
        for (int i = 0; i < 4; ++i) {
            auto* page = new QWidget(area.get());
            auto* field = new QLineEdit(page);
            new QVBoxLayout(page);
            page->layout()->addWidget(field);
            // The minimum widths are 100, 110, 120 and 130, so the widest page is the last one,
            // which is hidden at first. A layout that asked only its front page would report 100
            // instead of 130.
            page->setMinimumSize(100 + 10 * i, 80);
            pages->addPage(page);
            shown.push_back(page);
        }
        area->resize(640, 480);
        area->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The area owns the pages and the layout, so this deletes them all; the plain pointers in
        // pages and shown aren't used afterwards.
        area.reset();
        GuiTest::TearDown();
    }

    std::unique_ptr<QWidget> area;
    FrontPageLayout* pages = nullptr;
    std::vector<QWidget*> shown;
};

} // namespace

TEST_F(FrontPageLayoutTest, TheFirstPageIsInFrontAndTheOthersWaitHidden)
{
    EXPECT_EQ(pages->front(), shown[0]);
    EXPECT_TRUE(shown[0]->isVisible());
    // The front page fills the whole area, without margins.
    EXPECT_EQ(shown[0]->geometry(), area->rect());
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_FALSE(shown[i]->isVisible()) << i;
    // Room for the largest page, whichever is in front.
    EXPECT_EQ(pages->minimumSize(), QSize(130, 80));
}

TEST_F(FrontPageLayoutTest, ASwitchShowsOnePageHidesAnotherAndLeavesTheRestAlone)
{
    // Watched from here on, after the set-up has shown the area, so the events of the first layout
    // aren't counted. Page 3 is never brought to the front in this test.
    FrontPageEvents behind(*shown[3]);
    pages->setFront(shown[1]);
    QCoreApplication::processEvents();
    pages->setFront(shown[2]);
    QCoreApplication::processEvents();
    // Resized with page 2 in front: it follows to 700 by 500, while page 1, sent behind earlier,
    // stays at 640 by 480.
    area->resize(700, 500);
    QCoreApplication::processEvents();

    EXPECT_EQ(pages->front(), shown[2]);
    EXPECT_TRUE(shown[2]->isVisible());
    EXPECT_EQ(shown[2]->geometry(), area->rect());
    EXPECT_FALSE(shown[0]->isVisible());
    EXPECT_FALSE(shown[1]->isVisible());
    // A page behind keeps the size it had when it went behind.
    EXPECT_EQ(shown[1]->size(), QSize(640, 480));
    EXPECT_EQ(behind.count, 0);
    // A switch may not leave updates turned off on a page that took no part in it.
    EXPECT_TRUE(shown[3]->updatesEnabled());
}

TEST_F(FrontPageLayoutTest, FocusInThePageThatGoesBehindIsLetGo)
{
    QWidget* field = shown[0]->findChild<QLineEdit*>();
    area->activateWindow();
    field->setFocus();
    // Without real focus at the start, the checks after the switch would prove nothing.
    ASSERT_TRUE(field->hasFocus());

    pages->setFront(shown[1]);
    const QWidget* focused = area->focusWidget();
    // The area may have no focus widget at all or one outside the old page; both are fine.
    EXPECT_FALSE(focused && shown[0]->isAncestorOf(focused));
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(FrontPageLayoutTest, APageGoneFromTheFrontLeavesNoneUntilAnotherComes)
{
    // Deleted directly, without telling the layout, which has to notice by itself. It drops the
    // page from its count and puts no other in its place.
    delete shown[0];
    EXPECT_FALSE(pages->front());
    EXPECT_EQ(pages->count(), 3);

    pages->setFront(shown[2]);
    EXPECT_EQ(pages->front(), shown[2]);
    EXPECT_TRUE(shown[2]->isVisible());
    // A widget that is not one of its pages is not brought forward.
    QWidget stranger;
    // The call is ignored and the front page stays, rather than leaving the area without one.
    pages->setFront(&stranger);
    EXPECT_EQ(pages->front(), shown[2]);
}
