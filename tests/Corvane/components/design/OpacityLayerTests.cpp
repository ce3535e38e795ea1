#include "Corvane/components/design/OpacityLayer.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;

namespace opacity_layer_tests {

class OpacityLayerTest : public GuiTest {};

// A red square with a blue one over its right half, through the layer, on a clear image at
// twice the pixels.
QImage overlapped(double opacity)
{
    QImage image(QSize(40, 20), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintAtOpacity(painter, QRectF(0, 0, 20, 10), opacity, [](QPainter& layer) {
        layer.fillRect(QRectF(0, 0, 20, 10), Qt::red);
        layer.fillRect(QRectF(10, 0, 10, 10), Qt::blue);
    });
    painter.end();
    return image;
}

TEST_F(OpacityLayerTest, OverlappingFillsDoNotShowThroughEachOther)
{
    const QImage image = overlapped(0.5);
    const QColor right = image.pixelColor(30, 10);
    EXPECT_NEAR(right.alpha(), 128, 1);
    EXPECT_EQ(right.red(), 0);
    EXPECT_EQ(right.blue(), 255);
    const QColor left = image.pixelColor(10, 10);
    EXPECT_EQ(left.red(), 255);
    EXPECT_EQ(left.blue(), 0);
    // The layer has the image's pixels: the edge between the two stays one pixel sharp.
    EXPECT_EQ(image.pixelColor(19, 10).red(), 255);
    EXPECT_EQ(image.pixelColor(20, 10).blue(), 255);
}

TEST_F(OpacityLayerTest, FullOpacityDrawsStraightAndNoneDrawsNothing)
{
    EXPECT_EQ(overlapped(1).pixelColor(30, 10), QColor(Qt::blue));
    for (const double opacity : {0.0, -1.0}) {
        const QImage image = overlapped(opacity);
        EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
    }
}

} // namespace opacity_layer_tests
