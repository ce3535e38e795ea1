/*
 * Builds the four shadow tokens and turns a token's layers into what a painter needs. Each token
 * is a light and a dark stack written with the ink, white and black helpers, which fix the colour
 * and leave geometry and alpha to the tables. dropLayers and ringLayers read one stack, sort its
 * layers by spread and scale their lengths, keeping the stack's order.
 */
#include "Corvane/components/design/Shadow.h"

namespace corvane {

namespace {

// The dark blue-grey of the light stacks, white and black.
ShadowLayer ink(double x, double y, double blur, double spread, double alpha)
{
    return {x, y, blur, spread, false, 16, 24, 40, alpha};
}
ShadowLayer white(double x, double y, double blur, double spread, double alpha, bool inset = false)
{
    return {x, y, blur, spread, inset, 255, 255, 255, alpha};
}
ShadowLayer black(double x, double y, double blur, double spread, double alpha)
{
    return {x, y, blur, spread, false, 0, 0, 0, alpha};
}

} // namespace

QColor ShadowLayer::color() const
{
    // The channels run from 0 to 255 but alpha from 0 to 1, so alpha is set on its own.
    QColor result(red, green, blue);
    result.setAlphaF(float(alpha));
    return result;
}

// The copied layer stays unscaled; only radius and offsets carry the scale. Card's light layer
// with y 6 and blur 16 gives y 12 and radius 16 at scale 2.
std::vector<Shadow::Drop> Shadow::dropLayers(bool isDark, double scale) const
{
    std::vector<Drop> drops;
    for (const ShadowLayer& layer : layers(isDark))
        if (layer.spread == 0 && !layer.inset)
            drops.push_back({layer, layer.blur / 2 * scale, layer.x * scale, layer.y * scale});
    return drops;
}

std::vector<Shadow::Ring> Shadow::ringLayers(bool isDark, double scale) const
{
    std::vector<Ring> rings;
    for (const ShadowLayer& layer : layers(isDark))
        if (layer.spread > 0)
            rings.push_back({layer, layer.spread * scale});
    return rings;
}

// The static is built on the first call, so the reference stays valid for later callers.
const Shadow& Shadow::card()
{
    static const Shadow token{{ink(0, 0, 0, 0.5, 0.06), ink(0, 1, 2, 0, 0.06), ink(0, 6, 16, 0, 0.06)},
                              {white(0, 0, 0, 0.5, 0.06), white(0, 1, 0, 0, 0.04, true), black(0, 2, 8, 0, 0.35)}};
    return token;
}

const Shadow& Shadow::piece()
{
    static const Shadow token{{ink(0, 0, 0, 0.5, 0.10), ink(0, 1, 3, 0, 0.12)},
                              {white(0, 0, 0, 0.5, 0.08), black(0, 2, 6, 0, 0.45)}};
    return token;
}

const Shadow& Shadow::control()
{
    static const Shadow token{{black(0, 0, 0, 0.5, 0.22), black(0, 0.5, 1, 0, 0.14)},
                              {white(0, 0, 0, 0.5, 0.12), black(0, 0.5, 1, 0, 0.40)}};
    return token;
}

const Shadow& Shadow::floating()
{
    static const Shadow token{{ink(0, 0, 0, 0.5, 0.12), ink(0, 12, 32, 0, 0.22)},
                              {white(0, 0, 0, 0.5, 0.10), black(0, 16, 40, 0, 0.60)}};
    return token;
}

} // namespace corvane
