#include "Corvane/components/design/PanelChrome.h"
#include "Corvane/components/design/PanelOutline.h"

#include <gtest/gtest.h>

using namespace corvane;
using Side = InWindowPlacement::Side;

namespace {

const QRectF cardRect(0, 0, 200, 109); // a popover card of 200 × 100 with its 9-high arrow

// The x of the first point of the outline at height y, or -1.
double topmostXAt(const QPainterPath& path, double y)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (qFuzzyCompare(path.elementAt(i).y + 1, y + 1))
            return path.elementAt(i).x;
    return -1;
}

} // namespace

TEST(PanelOutline, WithoutAnArrowItIsARoundedRectangle)
{
    for (QSizeF arrow : {QSizeF(0, 9), QSizeF(18, 0), QSizeF(0, 0)}) {
        SCOPED_TRACE(arrow.width());
        const PanelOutline outline{Side::below, 60, arrow, 12, std::nullopt, 0};
        EXPECT_FALSE(outline.hasArrow());
        QPainterPath expected;
        expected.addRoundedRect(cardRect, 12, 12);
        EXPECT_EQ(outline.path(cardRect), expected);
    }
}

TEST(PanelOutline, BelowPointsUpFromTheTopEdge)
{
    const PanelOutline outline{Side::below, 60, {18, 9}, 12, std::nullopt, 0};
    const QPainterPath path = outline.path(cardRect);
    EXPECT_EQ(path.boundingRect(), cardRect);
    // The tip touches the top at arrowX; the body starts 9 lower.
    EXPECT_DOUBLE_EQ(topmostXAt(path, 0), 60);
    EXPECT_TRUE(path.contains(QPointF(60, 3)));
    EXPECT_FALSE(path.contains(QPointF(40, 3)));
    EXPECT_TRUE(path.contains(QPointF(100, 105)));
    EXPECT_TRUE(path.contains(QPointF(100, 108.5))); // the body reaches the bottom
}

TEST(PanelOutline, AbovePointsDownFromTheBottomEdge)
{
    const PanelOutline outline{Side::above, 150, {18, 9}, 12, std::nullopt, 0};
    const QPainterPath path = outline.path(cardRect);
    EXPECT_DOUBLE_EQ(topmostXAt(path, 109), 150);
    EXPECT_TRUE(path.contains(QPointF(150, 104)));
    EXPECT_FALSE(path.contains(QPointF(140, 104)));
    EXPECT_TRUE(path.contains(QPointF(150, 0.5))); // the body reaches the top
}

TEST(PanelOutline, RightAndLeftCarryTheArrowOnTheSideEdges)
{
    const QRectF tall(10, 20, 109, 200);
    const QPainterPath right = PanelOutline{Side::right, 50, {18, 9}, 12, std::nullopt, 0}.path(tall);
    EXPECT_EQ(right.boundingRect(), tall);
    // arrowX counts from the top edge; the tip is on the left edge for right.
    EXPECT_TRUE(right.contains(QPointF(13, 70)));
    EXPECT_FALSE(right.contains(QPointF(13, 100)));

    const QPainterPath left = PanelOutline{Side::left, 50, {18, 9}, 12, std::nullopt, 0}.path(tall);
    EXPECT_TRUE(left.contains(QPointF(116, 70)));
    EXPECT_FALSE(left.contains(QPointF(116, 100)));
    EXPECT_EQ(left.boundingRect(), tall);
}

TEST(PanelOutline, TheArrowBaseCanSitApartFromTheTip)
{
    const PanelOutline outline{Side::below, 30, {18, 9}, 12, 40.0, 0};
    const QPainterPath path = outline.path(cardRect);
    EXPECT_TRUE(path.contains(QPointF(31, 1)));
    // The base runs from 31 to 49, so the arrow leans towards the tip.
    EXPECT_TRUE(path.contains(QPointF(47, 8.5)));
    EXPECT_FALSE(path.contains(QPointF(22, 8.5)));
}

TEST(PanelOutline, RadiusIsCutToHalfTheBodyAndByTheInset)
{
    QPainterPath half;
    half.addRoundedRect(QRectF(0, 0, 200, 40), 20, 20);
    EXPECT_EQ((PanelOutline{Side::below, 0, {}, 500, std::nullopt, 0}.path(QRectF(0, 0, 200, 40))), half);

    // A radius smaller than the inset gives square corners.
    const PanelOutline insetPast{Side::below, 60, {18, 9}, 3, std::nullopt, 4};
    EXPECT_TRUE(insetPast.path(cardRect).contains(QPointF(4.2, 13.2)));
}

TEST(PanelOutline, InsettingNarrowsTheArrowAndMovesItsTipIn)
{
    const PanelOutline outline{Side::below, 60, {18, 9}, 12, std::nullopt, 0};
    const PanelOutline inset = outline.insetBy(1);
    EXPECT_DOUBLE_EQ(inset.inset, 1);
    EXPECT_DOUBLE_EQ(inset.insetBy(0.5).inset, 1.5);
    const QPainterPath path = inset.path(cardRect);
    EXPECT_DOUBLE_EQ(path.boundingRect().top(), 1);
    EXPECT_DOUBLE_EQ(topmostXAt(path, 1), 60);
    // The base spans 60 ± 8 at the body's inset top edge (y 10), where it spanned 60 ± 9.
    EXPECT_TRUE(path.contains(QPointF(67.5, 9.8)));
    EXPECT_FALSE(path.contains(QPointF(68.5, 9.8)));
    EXPECT_TRUE(outline.path(cardRect).contains(QPointF(68.5, 8.8)));
}

TEST(PanelChrome, ThreeChromesOnTheFloatingShadow)
{
    EXPECT_EQ(PanelChrome::popover().fill, Palette::surface);
    EXPECT_EQ(PanelChrome::sheet().fill, Palette::windowBackground);
    EXPECT_EQ(PanelChrome::switcher(), PanelChrome::popover());
    for (const PanelChrome* chrome : {&PanelChrome::popover(), &PanelChrome::sheet(), &PanelChrome::switcher()}) {
        EXPECT_EQ(chrome->shadow, Shadow::floating());
        EXPECT_DOUBLE_EQ(chrome->radius, 12);
    }
    // The sheet differs from the popover only in its fill.
    PanelChrome sheet = PanelChrome::sheet();
    sheet.fill = Palette::surface;
    EXPECT_EQ(sheet, PanelChrome::popover());
}

TEST(PanelChrome, TheSurfaceGrowsTowardsTheAnchor)
{
    const QRectF cardRect(100, 100, 200, 100);
    const QSizeF arrow = PanelChrome::popoverArrow;
    EXPECT_EQ(PanelChrome::surfaceRect(cardRect, Side::below, arrow), QRectF(100, 91, 200, 109));
    EXPECT_EQ(PanelChrome::surfaceRect(cardRect, Side::above, arrow), QRectF(100, 100, 200, 109));
    EXPECT_EQ(PanelChrome::surfaceRect(cardRect, Side::right, arrow), QRectF(91, 100, 209, 100));
    EXPECT_EQ(PanelChrome::surfaceRect(cardRect, Side::left, arrow), QRectF(100, 100, 209, 100));
    EXPECT_EQ(PanelChrome::surfaceRect(cardRect, Side::below, QSizeF()), cardRect);
}
