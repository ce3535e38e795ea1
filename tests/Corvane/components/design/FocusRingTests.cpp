/*
 * Tests the focus ring at three levels: its measurements, the pixels it paints, and the overlay
 * that keeps it around a target widget. The measurements come from FocusRing::standard(), and the
 * pixel test paints that same ring into an image. The overlay tests move, hide and show a real
 * field and read the overlay's geometry straight afterwards. The last test checks that the style
 * paints no focus frame of its own.
 */
#include "Corvane/components/design/FocusRing.h"
#include "Corvane/components/design/Theme.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class FocusRingTest : public GuiTest {};

} // namespace

TEST(FocusRing, StandardRingIsTheAccentTwoWideAroundRadiusSix)
{
    const FocusRing& ring = FocusRing::standard();
    EXPECT_EQ(ring.color, Palette::accent);
    EXPECT_DOUBLE_EQ(ring.width, 2);
    EXPECT_DOUBLE_EQ(ring.cornerRadius, 6);
    // The ring's width is added on each side: 10 - 2 = 8 for the origin, 100 + 4 = 104 and 30 + 4
    // = 34 for the size.
    EXPECT_EQ(ring.outerRect(QRectF(10, 10, 100, 30)), QRectF(8, 8, 104, 34));
    EXPECT_DOUBLE_EQ(ring.outerRadius(), 8);
    EXPECT_DOUBLE_EQ(ring.outerRadius(3), 11);
    // A gap of 3 comes on top of the width, so each side moves out by 5 and the radius above is 6
    // + 2 + 3 = 11.
    EXPECT_EQ(ring.outerRect(QRectF(10, 10, 100, 30), 3), QRectF(5, 5, 110, 40));
}

TEST_F(FocusRingTest, TheRingLiesBetweenZeroAndTwoOutsideTheView)
{
    QImage image(140, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF view(20, 20, 100, 40);
    {
        QPainter painter(&image);
        FocusRing::standard().paint(painter, view, Appearance::light);
    }
    // rgb() returns an opaque value, so the comparisons force the pixel's alpha to 255 and leave
    // the real alpha to the checks after them.
    const QRgb accent = Palette::accent.resolve(Appearance::light).rgb();
    // Along the straight edges the two pixel rows outside the view are the ring.
    EXPECT_EQ(image.pixel(70, 18) | 0xFF000000, accent);
    EXPECT_EQ(image.pixel(70, 19) | 0xFF000000, accent);
    EXPECT_EQ(qAlpha(image.pixel(70, 19)), 255);
    // The view covers rows 20 to 59, so the ring owns rows 18 and 19 above it and 60 and 61 below;
    // rows 17 and 20 must stay clear.
    EXPECT_EQ(qAlpha(image.pixel(70, 17)), 0);
    EXPECT_EQ(qAlpha(image.pixel(70, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(18, 40)), 255);
    EXPECT_EQ(qAlpha(image.pixel(121, 40)), 255);
    EXPECT_EQ(qAlpha(image.pixel(70, 61)), 255);
    // The outer corner has radius 8: the very corner pixel stays clear.
    EXPECT_EQ(qAlpha(image.pixel(18, 18)), 0);
}

TEST_F(FocusRingTest, TheOverlayFollowsItsTargetAndLetsClicksThrough)
{
    Theme theme(ThemeMode::light);
    QWidget window;
    window.resize(300, 200);
    auto* field = new QWidget(&window);
    field->setGeometry(50, 60, 120, 28);
    // Declared after the window, so it is destroyed first, while its target still exists.
    FocusRingOverlay overlay(field, theme);
    window.show();

    EXPECT_FALSE(overlay.isVisible());
    overlay.setOn(true);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), QRect(48, 58, 124, 32));
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));

    // Moving the target must carry the overlay along at once, as no events are processed before
    // the check.
    field->setGeometry(10, 10, 80, 20);
    EXPECT_EQ(overlay.geometry(), QRect(8, 8, 84, 24));
    field->hide();
    EXPECT_FALSE(overlay.isVisible());
    field->show();
    EXPECT_TRUE(overlay.isVisible());

    // Off leaves nothing behind.
    overlay.setOn(false);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(FocusRingTest, InsetsNarrowTheRingToAPartOfTheTarget)
{
    Theme theme(ThemeMode::light);
    QWidget window;
    window.resize(300, 200);
    auto* field = new QWidget(&window);
    field->setGeometry(50, 60, 120, 40);
    FocusRingOverlay overlay(field, theme);
    window.show();
    overlay.setOn(true);
    // The field without the 16 pixels under it.
    overlay.setInsets(QMarginsF(0, 0, 0, 16));
    // The bottom inset leaves 40 - 16 = 24 of the height, and the ring adds 2 above and below,
    // which makes 28.
    EXPECT_EQ(overlay.geometry(), QRect(48, 58, 124, 28));
    field->move(10, 10);
    EXPECT_EQ(overlay.geometry(), QRect(8, 8, 124, 28));
}

TEST_F(FocusRingTest, TheStyleDrawsNoFocusFrame)
{
    FocusRingOffStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionFocusRect option;
    option.rect = QRect(5, 5, 30, 30);
    // With a black palette a frame drawn by the base style would leave pixels that the scan below
    // finds.
    option.palette = QPalette(Qt::black);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    painter.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << ", " << y;
}
