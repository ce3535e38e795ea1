/*
 * Checks how a shadow token, a list of layers for light and one for dark, is split into soft drops
 * and hard rings for a given scale. A layer with blur becomes a drop, one with spread and no blur
 * becomes a ring, and an inset layer goes into neither list. The tokens are also compared by
 * value.
 */
#include "Corvane/components/design/Shadow.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Builds an expected layer with no horizontal offset and a fixed ink colour, leaving the numbers
// that differ between layers.
ShadowLayer inkLayer(double y, double blur, double spread, double alpha)
{
    return {0, y, blur, spread, false, 16, 24, 40, alpha};
}

} // namespace

TEST(Shadow, FloatingInLightSplitsIntoOneDropAndOneRing)
{
    const auto drops = Shadow::floating().dropLayers(false, 1);
    ASSERT_EQ(drops.size(), 1u);
    // The drop's radius is half the layer's blur: 32 gives 16. The ring below takes its width from
    // the spread, 0.5.
    EXPECT_EQ(drops[0], (Shadow::Drop{inkLayer(12, 32, 0, 0.22), 16, 0, 12}));
    const auto rings = Shadow::floating().ringLayers(false, 1);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0], (Shadow::Ring{inkLayer(0, 0, 0.5, 0.12), 0.5}));
}

TEST(Shadow, CardInDarkLeavesItsInsetLayerOut)
{
    const auto drops = Shadow::card().dropLayers(true, 1);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_DOUBLE_EQ(drops[0].radius, 4);
    EXPECT_DOUBLE_EQ(drops[0].y, 2);
    EXPECT_EQ(drops[0].layer.color().rgb(), QColor(Qt::black).rgb());
    // QColor keeps its channels as 16-bit integers, so 0.35 comes back slightly off and needs a
    // tolerance.
    EXPECT_NEAR(drops[0].layer.color().alphaF(), 0.35, 1e-4);

    const auto rings = Shadow::card().ringLayers(true, 1);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].layer.color().rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(rings[0].layer.color().alphaF(), 0.06, 1e-4);
    EXPECT_EQ(Shadow::card().dark.size(), 3u); // the third, inset, layer is in neither list
}

// At scale 1 the radius, offset and ring width would be 1.5, 1 and 0.5; scale 2 doubles each.
TEST(Shadow, ScaleMultipliesRadiusOffsetsAndWidths)
{
    const auto drops = Shadow::piece().dropLayers(false, 2);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_DOUBLE_EQ(drops[0].radius, 3);
    EXPECT_DOUBLE_EQ(drops[0].y, 2);
    EXPECT_DOUBLE_EQ(drops[0].x, 0);
    const auto rings = Shadow::piece().ringLayers(false, 2);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_DOUBLE_EQ(rings[0].width, 1);
}

TEST(Shadow, EachTokenSplitsEveryLayerButTheInsetOne)
{
    struct Case {
        const char* name;
        // Holds an address, so each token function has to return a reference to an object that
        // outlives the loop.
        const Shadow* token;
        std::size_t lightDrops, darkDrops;
    };
    const Case cases[] = {{"card", &Shadow::card(), 2, 1},
                          {"piece", &Shadow::piece(), 1, 1},
                          {"control", &Shadow::control(), 1, 1},
                          {"floating", &Shadow::floating(), 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.token->dropLayers(false, 1).size(), c.lightDrops);
        EXPECT_EQ(c.token->dropLayers(true, 1).size(), c.darkDrops);
        EXPECT_EQ(c.token->ringLayers(false, 1).size(), 1u);
        EXPECT_EQ(c.token->ringLayers(true, 1).size(), 1u);
    }
}

TEST(Shadow, TokensCompareLayerByLayer)
{
    EXPECT_EQ(Shadow::card(), Shadow::card());
    EXPECT_NE(Shadow::card(), Shadow::piece());
    Shadow changed = Shadow::floating();
    // Changes one number in one dark layer of a copy, which is enough to make the tokens differ.
    changed.dark.back().alpha = 0.5;
    EXPECT_NE(changed, Shadow::floating());
    // The light layers match and the dark list is empty, so equality has to look at both lists.
    Shadow sameLight{Shadow::floating().light, {}};
    EXPECT_NE(sameLight, Shadow::floating());
}
