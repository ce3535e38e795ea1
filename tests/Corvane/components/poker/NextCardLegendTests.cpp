/*
 * Checks the geometry, spoken text and widget of the next-card legend, and the colours and layers
 * of a card cell's face. The layout tests work on plain rectangles computed from the counts and a
 * workspace scale. The widget test then takes that same layout as its measure, so the painted row
 * and the size hint must agree. The cell face tests need no window: they resolve colours for an
 * appearance and inspect the layers that would be painted.
 */
#include "Corvane/components/poker/NextCardCellFace.h"
#include "Corvane/components/poker/NextCardLegend.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cardtest;
using namespace Qt::StringLiterals;

namespace nextcardlegendtests {

const NextCardLegend::Counts withSame{u"12 worse"_s, u"30 better"_s, u"5 same"_s};
const NextCardLegend::Counts withoutSame{u"12 worse"_s, u"30 better"_s, std::nullopt};

class NextCardLegendTest : public CardTest {};

} // namespace nextcardlegendtests

using namespace nextcardlegendtests;

TEST_F(NextCardLegendTest, SwatchesAndCountsSitInOneRowWithTheirGaps)
{
    // Every length below is a multiple of ws. At 2 a swatch is 20 by 16, swatches lie 4 apart, a
    // count starts 12 after its strip, a new group starts 28 after the previous count, and the row
    // is 28 high.
    for (const double ws : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ws);
        const NextCardLegend::Layout at = NextCardLegend::layout(withSame, ws);
        const QFontMetricsF metrics(NextCardLegend::font(ws));
        for (const auto& strip : {at.worseSwatches, at.betterSwatches}) {
            for (std::size_t i = 0; i < strip.size(); ++i) {
                EXPECT_DOUBLE_EQ(strip[i].width(), 10 * ws);
                EXPECT_DOUBLE_EQ(strip[i].height(), 8 * ws);
                EXPECT_DOUBLE_EQ(strip[i].center().y(), at.size.height() / 2);
                // The first swatch has no left neighbour, so its position is checked on its own
                // after the loop or against the worse count.
                if (i > 0) {
                    EXPECT_DOUBLE_EQ(strip[i].left(), strip[i - 1].right() + 2 * ws);
                }
            }
        }
        EXPECT_DOUBLE_EQ(at.worseSwatches.front().left(), 0);
        EXPECT_DOUBLE_EQ(at.worse.left(), at.worseSwatches.back().right() + 6 * ws);
        // The width holds only if the layout measures with the same font at the same scale as
        // metrics.
        EXPECT_DOUBLE_EQ(at.worse.width(), metrics.horizontalAdvance(u"12 worse"_s));
        // The better strip and the same count each keep 8 points more before them.
        EXPECT_DOUBLE_EQ(at.betterSwatches.front().left(), at.worse.right() + 14 * ws);
        EXPECT_DOUBLE_EQ(at.better.left(), at.betterSwatches.back().right() + 6 * ws);
        // An assertion rather than an expectation, because the next lines dereference the
        // optional.
        ASSERT_TRUE(at.same);
        EXPECT_DOUBLE_EQ(at.same->left(), at.better.right() + 14 * ws);
        EXPECT_DOUBLE_EQ(at.size.width(), at.same->right());
        EXPECT_DOUBLE_EQ(at.size.height(), 14 * ws);
        // A 1-pixel border inside the swatch at every scale.
        const QRectF swatch = at.betterSwatches[1];
        // A pen is centred on its path, so moving the path in by half the border keeps the whole
        // line within the swatch.
        EXPECT_EQ(NextCardLegend::swatchEdge(swatch), swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        EXPECT_DOUBLE_EQ(NextCardLegend::swatchBorder, 1);
    }
}

TEST_F(NextCardLegendTest, WithoutSameItEndsWithTheBetterCount)
{
    const NextCardLegend::Layout at = NextCardLegend::layout(withoutSame, 1);
    EXPECT_FALSE(at.same);
    EXPECT_DOUBLE_EQ(at.size.width(), at.better.right());
    EXPECT_EQ(NextCardLegend::spokenText(withoutSame), u"12 worse, 30 better"_s);
    EXPECT_EQ(NextCardLegend::spokenText(withSame), u"12 worse, 30 better, 5 same"_s);
}

TEST_F(NextCardLegendTest, TheWidgetIsAsBigAsItsRowAndReadsItsCounts)
{
    // The legend is given no scale of its own. It takes 2 from the context on its window, which is
    // why the expected row is laid out at 2.
    context->setScale(2);
    NextCardLegend legend(withoutSame.worse, withoutSame.better, std::nullopt, theme, window.get());
    const QSizeF row = NextCardLegend::layout(withoutSame, 2).size;
    // Widget sizes are whole pixels, so the fractional row is rounded up; rounding down could cut
    // the last count.
    EXPECT_EQ(legend.sizeHint(), QSize(int(std::ceil(row.width())), int(std::ceil(row.height()))));
    EXPECT_EQ(legend.accessibleName(), u"12 worse, 30 better"_s);
    legend.setCounts(u"3 worse"_s, u"40 better"_s, u"4 same"_s);
    EXPECT_EQ(legend.same(), u"4 same"_s);
    EXPECT_EQ(legend.accessibleName(), u"3 worse, 40 better, 4 same"_s);
}

TEST(NextCardCellFaceTest, TintsAreTheWinAndLossColoursAtTheirStrength)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QColor win = NextCardCellFace::tintColor(NextCard::Tint::win(0.5), appearance);
        // rgb() ignores the alpha, so the hue is compared apart from the strength, and the
        // strength gets a small tolerance because QColor stores alpha as an integer.
        EXPECT_EQ(win.rgb(), lightDark(0x1E9E51, 0x37C06B).resolve(appearance).rgb());
        EXPECT_NEAR(win.alphaF(), 0.5, 0.01);
        const QColor loss = NextCardCellFace::tintColor(NextCard::Tint::loss(0.85), appearance);
        EXPECT_EQ(loss.rgb(), lightDark(0xD8362B, 0xE5544B).resolve(appearance).rgb());
        EXPECT_NEAR(loss.alphaF(), 0.85, 0.01);
        // A default tint has no strength and must resolve to fully transparent.
        EXPECT_EQ(NextCardCellFace::tintColor(NextCard::Tint{}, appearance).alpha(), 0);
    }
}

TEST(NextCardCellFaceTest, APointedFaceHasARingJustOutsideItAndAClearTintLeavesThePlainTile)
{
    const double ws = 2;
    const QSizeF size(33 * ws, 22 * ws);
    const QPointF at(10, 20);
    // A transparent tint yields no tint layer at all, so the base colour shows alone.
    const NextCardCellFace pointed{Qt::transparent, true, size};
    const NextCardCellFace::Layers layers = pointed.layers(at, ws, Appearance::light);
    EXPECT_EQ(layers.tile.boundingRect(), QRectF(at, size));
    EXPECT_EQ(layers.base, lightDark(0xFFFFFF, 0x232A31).resolve(Appearance::light));
    EXPECT_FALSE(layers.tint);
    ASSERT_TRUE(layers.ring);
    // Grown by ws and 2·ws wide: the ring runs from the tile's edge to 2·ws outside it.
    EXPECT_EQ(*layers.ring, QRectF(at, size).adjusted(-2, -2, 2, 2));
    EXPECT_DOUBLE_EQ(layers.ringWidth, 4);
    EXPECT_EQ(layers.ringColor, lightDark(0x1B2128, 0xE7EAEE).resolve(Appearance::light));

    const NextCardCellFace tinted{NextCardCellFace::tintColor(NextCard::Tint::loss(0.3), Appearance::dark), false,
                                  size};
    const NextCardCellFace::Layers plain = tinted.layers(at, ws, Appearance::dark);
    ASSERT_TRUE(plain.tint);
    EXPECT_EQ(*plain.tint, tinted.tint);
    EXPECT_FALSE(plain.ring);
}
