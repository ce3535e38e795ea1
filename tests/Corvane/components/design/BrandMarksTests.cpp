/*
 * Checks the brand tile and the word beside it, first as plain geometry and then as painted
 * pixels. The geometry tests need only the sizes and the path, while the fixture tests also use
 * palette colours, themes and fonts. Pixel checks draw into a transparent image and compare exact
 * colours, so sample points must lie clear of antialiased edges.
 */
#include "Corvane/components/design/BrandMarks.h"
#include "Corvane/components/design/Palette.h"
#include "tests/Corvane/support/GuiTest.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Adds nothing to GuiTest, but GoogleTest does not let TEST and TEST_F share a suite name, so the
// fixture tests need one apart from BrandMarks.
class BrandMarksTest : public GuiTest {};

double fontPixels(const QFont& font)
{
    // A point is 1/72 inch, so at 96 dots per inch a font of 9.75 points gives 9.75 * 96 / 72 = 13
    // pixels. It needs a primary screen, and so a running application.
    return font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72.0;
}

} // namespace

TEST(BrandMarks, TileGeometry)
{
    // For a side of 40 the inner square is 0.56 * 40 = 22.4 and the corner radius 0.22 * 40 = 8.8.
    // The inner radius and stroke match fractions of the inner square: 0.22 * 22.4 = 4.928 and
    // 0.115 * 22.4 = 2.576.
    const BrandTileGeometry g = BrandTileGeometry::of(40);
    EXPECT_DOUBLE_EQ(g.inner, 22.4);
    EXPECT_NEAR(g.innerRadius, 4.928, 1e-12);
    EXPECT_NEAR(g.strokeWidth, 2.576, 1e-12);
    EXPECT_NEAR(g.cornerRadius, 8.8, 1e-12);
}

TEST(BrandMarks, TheDiagonalHalfIsTheLowerRightTriangle)
{
    const QPainterPath half = brandDiagonalHalf(QRectF(0, 0, 10, 10));
    EXPECT_TRUE(half.contains(QPointF(8, 8)));
    EXPECT_FALSE(half.contains(QPointF(2, 2)));
    // In this square the dividing line is x + y = 10. The sum here is 8, so the point is outside,
    // although it lies below the other diagonal; (6, 6.5) sums to 12.5 and is inside.
    EXPECT_FALSE(half.contains(QPointF(2, 6)));
    EXPECT_TRUE(half.contains(QPointF(6, 6.5)));
}

TEST_F(BrandMarksTest, TheTileChangesColourWithTheAppearance)
{
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(int(appearance));
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is read.
            QPainter painter(&image);
            paintBrandTile(painter, QRectF(0, 0, 40, 40), appearance);
        }
        // Between the tile's edge and the inner square: accent; in the solid half: ink;
        // in the open half: accent again; the rounded-off corner: clear.
        EXPECT_EQ(image.pixel(20, 3), Palette::accent.resolve(appearance).rgb());
        // The inner square of 22.4 is centred in 40, so it runs from 8.8 to 31.2. Here x + y is
        // 52, past the diagonal at 40; at (15, 15) it is 30, in the open half and clear of the
        // outline.
        EXPECT_EQ(image.pixel(26, 26), Palette::onAccent.resolve(appearance).rgb());
        EXPECT_EQ(image.pixel(15, 15), Palette::accent.resolve(appearance).rgb());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
}

TEST_F(BrandMarksTest, TheMarkSpacesItsWordByMarkSize)
{
    Theme theme(ThemeMode::light);
    const CorvaneBrandMark mark(24, 13, theme);
    EXPECT_DOUBLE_EQ(mark.spacing(), 9);
    EXPECT_DOUBLE_EQ(mark.wordRect().left() - mark.tileRect().right(), 9);
    EXPECT_EQ(mark.accessibleName(), QStringLiteral("Corvane"));
    EXPECT_EQ(mark.wordFont().weight(), QFont::Bold);
    // Vertically centred.
    EXPECT_DOUBLE_EQ(mark.tileRect().center().y(), mark.height() / 2.0);
    EXPECT_DOUBLE_EQ(mark.wordRect().center().y(), mark.height() / 2.0);
}

TEST_F(BrandMarksTest, TheWordNeverDrawsBelowThirteen)
{
    Theme theme(ThemeMode::dark);
    // A requested 11 is raised to 13, while 20 on the next line passes unchanged. The tolerance
    // absorbs the conversion between points and pixels.
    EXPECT_NEAR(fontPixels(CorvaneBrandMark(24, 11, theme).wordFont()), 13, 1e-6);
    EXPECT_NEAR(fontPixels(CorvaneBrandMark(24, 20, theme).wordFont()), 20, 1e-6);
}

TEST_F(BrandMarksTest, TheWordIsTwoRuns)
{
    Theme theme(ThemeMode::light);
    CorvaneBrandMark mark(24, 20, theme);
    QImage image(mark.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    mark.render(&image);
    const QColor text = Palette::textPrimary.resolve(Appearance::light);
    const QColor accent = Palette::accent.resolve(Appearance::light);
    // Count fully inked pixels of each colour on either side of the word's middle.
    const QRectF word = mark.wordRect();
    // Antialiased edge pixels match neither colour exactly and drop out of the counts. The band
    // from 45% to 65% of the width is left out because the colour changes there.
    int textLeft = 0, accentLeft = 0, textRight = 0, accentRight = 0;
    for (int y = int(word.top()); y < int(word.bottom()); ++y) {
        for (int x = int(word.left()); x < int(word.right()); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // "Corv" takes a little over half the word's width.
            if (x < word.left() + word.width() * 0.45) {
                textLeft += pixel == text.rgb();
                accentLeft += pixel == accent.rgb();
            } else if (x > word.left() + word.width() * 0.65) {
                textRight += pixel == text.rgb();
                accentRight += pixel == accent.rgb();
            }
        }
    }
    EXPECT_GT(textLeft, 20);
    EXPECT_EQ(accentLeft, 0);
    EXPECT_GT(accentRight, 20);
    EXPECT_EQ(textRight, 0);
}
