#include "Corvane/components/design/LiftedSurface.h"
#include "Corvane/components/design/Shadow.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class LiftedSurfaceTest : public GuiTest {};

QPainterPath square(double x, double y, double side)
{
    QPainterPath path;
    path.addRect(x, y, side, side);
    return path;
}

double alphaSum(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum / 255;
}

} // namespace

TEST_F(LiftedSurfaceTest, TheBlurKeepsTheShapesCoverage)
{
    QPointF origin;
    const QImage sharp = LiftedSurface::dropImage(square(10, 10, 40), Qt::black, 0, 1, origin);
    const QImage blurred = LiftedSurface::dropImage(square(10, 10, 40), Qt::black, 6, 1, origin);
    EXPECT_NEAR(alphaSum(sharp), 1600, 1);
    // Three box passes move coverage, they neither add nor lose it (3σ of room on each side).
    EXPECT_NEAR(alphaSum(blurred), 1600, 16);
    // The image starts 3σ and a pixel above and left of the shape.
    EXPECT_DOUBLE_EQ(origin.x(), 10 - 19);
    EXPECT_DOUBLE_EQ(origin.y(), 10 - 19);
    // The centre stays dark, the corner of the room is nearly clear.
    EXPECT_GT(qAlpha(blurred.pixel(blurred.width() / 2, blurred.height() / 2)), 250);
    EXPECT_LT(qAlpha(blurred.pixel(1, 1)), 2);
}

TEST_F(LiftedSurfaceTest, TheDropImageFollowsThePixelRatio)
{
    QPointF origin;
    const QImage image = LiftedSurface::dropImage(square(0, 0, 20), Qt::black, 2, 2, origin);
    EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2);
    EXPECT_GE(image.width(), 40 + 2 * 12);
    EXPECT_NEAR(alphaSum(image), 1600, 8);
}

TEST_F(LiftedSurfaceTest, PaintsTheShadowBelowAndTheFillOnTop)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPainterPath shape;
        shape.addRoundedRect(40, 40, 100, 80, 12, 12);
        LiftedSurface::paint(painter, shape, QColor(0x23, 0x2A, 0x31), Shadow::floating(), Appearance::light);
    }
    EXPECT_EQ(image.pixel(90, 80), QColor(0x23, 0x2A, 0x31).rgb());
    // The drop falls 12 below the shape: darker under it than above it.
    EXPECT_LT(qRed(image.pixel(90, 135)), qRed(image.pixel(90, 30)));
    EXPECT_LT(qRed(image.pixel(90, 135)), 250);
    // Far from the shape nothing is drawn.
    EXPECT_EQ(image.pixel(2, 2), QColor(Qt::white).rgb());
}

// The ring's cut is kept per shape: the same shape elsewhere gets the same ring, moved.
TEST_F(LiftedSurfaceTest, TheRingLiesInsideTheShapeAndFollowsItToAnotherPlace)
{
    const QColor fill(0x40, 0x40, 0x40);
    auto painted = [&](double x, double y) {
        QImage image(240, 160, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QPainterPath shape;
        shape.addRoundedRect(x, y, 60, 40, 8, 8);
        // Rings only, without drops, so the two pictures compare edge to edge.
        const Shadow rings{{{0, 0, 0, 2, false, 255, 0, 0, 1.0}}, {}};
        LiftedSurface::paint(painter, shape, fill, rings, Appearance::light);
        return image;
    };
    const QImage first = painted(20, 20);
    const QImage second = painted(150, 90);
    EXPECT_EQ(first.copy(20, 20, 60, 40), second.copy(150, 90, 60, 40));
    // A 2-wide red border inside the shape's edge, the fill in the middle, nothing outside.
    EXPECT_EQ(second.pixel(151, 110), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(180, 110), fill.rgb());
    EXPECT_EQ(second.pixel(147, 110), QColor(Qt::white).rgb());
    EXPECT_EQ(second.pixel(180, 129), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(180, 131), QColor(Qt::white).rgb());
}

TEST(LiftedSurface, MarginsCoverBothAppearances)
{
    const QMarginsF margins = LiftedSurface::margins(Shadow::floating());
    // The dark drop (radius 20, y 16) reaches furthest.
    EXPECT_DOUBLE_EQ(margins.bottom(), 76);
    EXPECT_DOUBLE_EQ(margins.top(), 44); // light reaches 3 × 16 − 12 = 36 only
    EXPECT_DOUBLE_EQ(margins.left(), 60);
    EXPECT_DOUBLE_EQ(margins.right(), 60);
}
