/*
 * Draws symbols into images and reads the pixels back. The checks cover the whole list of symbols,
 * a single drawing's shape, sizes that leave nothing to draw, and repeated requests in different
 * colours, sizes and ratios. Colour is judged on fully opaque pixels, since smoothed edges have
 * partial alpha.
 */
#include "Corvane/components/design/Symbol.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;

namespace {

class SymbolTest : public GuiTest {};

} // namespace

TEST_F(SymbolTest, EverySymbolHasADrawingAndTakesItsColour)
{
    const QColor tint(0xC4, 0x2A, 0x21);
    for (Symbol symbol : allSymbols) {
        SCOPED_TRACE(symbolResource(symbol).toStdString());
        EXPECT_TRUE(QFile::exists(symbolResource(symbol)));
        const QImage image = symbolImage(symbol, QSize(16, 16), 2, tint);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2);
        // Opaque pixels in the picture, and those among them that differ from the tint.
        int inked = 0;
        int otherColour = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    ++inked;
                    // The comparison adds 1 when the colour differs and 0 when it matches.
                    otherColour += pixel.rgb() != tint.rgb();
                }
            }
        }
        // More than 20 of the 1024 pixels must be opaque; without this an empty picture would pass
        // the colour check.
        EXPECT_GT(inked, 20);
        EXPECT_EQ(otherColour, 0);
    }
}

TEST_F(SymbolTest, TheWarningTriangleKeepsItsMarkOpen)
{
    // At ratio 1 the 48 × 48 picture has one pixel per unit, so the points below are plain
    // positions in the drawing. Column 24 is the middle.
    const QImage image = symbolImage(Symbol::warningTriangleFill, QSize(48, 48), 1, Qt::black);
    // Solid beside the exclamation mark, clear on its stem.
    EXPECT_EQ(image.pixelColor(16, 34).alpha(), 255);
    EXPECT_EQ(image.pixelColor(24, 22).alpha(), 0);
}

TEST_F(SymbolTest, EmptySizesDrawNothing)
{
    EXPECT_TRUE(symbolImage(Symbol::xmark, QSize(0, 16), 1, Qt::black).isNull());
    // A ratio of 0 leaves no pixels even though the size is valid, so the image is null as well.
    EXPECT_TRUE(symbolImage(Symbol::xmark, QSize(16, 16), 0, Qt::black).isNull());
}

TEST_F(SymbolTest, EachColourSizeAndRatioIsDrawnAsAsked)
{
    // Drawn twice in turn: a symbol kept from an earlier paint never stands in for another ask.
    struct Ask {
        QSize size;
        double ratio;
        QColor colour;
    };
    // The last ask is 16 × 1.5 = 24 pixels wide, the same as the 24 × 24 ask at ratio 1, so pixel
    // size alone does not identify a picture.
    const Ask asks[] = {{QSize(16, 16), 1, Qt::red},
                        {QSize(16, 16), 1, Qt::blue},
                        {QSize(16, 16), 2, Qt::red},
                        {QSize(24, 24), 1, Qt::red},
                        {QSize(16, 16), 1.5, Qt::green}};
    for (int pass = 0; pass < 2; ++pass)
        for (const Ask& ask : asks) {
            SCOPED_TRACE(testing::Message() << ask.size.width() << " at " << ask.ratio << " in "
                                            << ask.colour.name().toStdString() << ", pass " << pass);
            const QImage image = symbolImage(Symbol::trash, ask.size, ask.ratio, ask.colour);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(int(std::ceil(ask.size.width() * ask.ratio)),
                                          int(std::ceil(ask.size.height() * ask.ratio))));
            EXPECT_DOUBLE_EQ(image.devicePixelRatio(), ask.ratio);
            bool inked = false;
            // Both loops end at the first opaque pixel, and its colour alone is compared.
            for (int y = 0; y < image.height() && !inked; ++y)
                for (int x = 0; x < image.width() && !inked; ++x)
                    if (image.pixelColor(x, y).alpha() == 255) {
                        inked = true;
                        EXPECT_EQ(image.pixelColor(x, y).rgb(), ask.colour.rgb());
                    }
            EXPECT_TRUE(inked);
        }
}
