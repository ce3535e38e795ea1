#pragma once

#include <QColor>

#include <vector>

namespace corvane {

// One layer of a shadow token, written like a box-shadow layer. A layer with spread is drawn
// as a ring on top of the shape; one without spread and not inset as a drop shadow under it.
struct ShadowLayer {
    double x = 0;
    double y = 0; // positive downwards
    double blur = 0;
    double spread = 0;
    bool inset = false;
    int red = 0;
    int green = 0;
    int blue = 0;
    double alpha = 1;

    QColor color() const;

    bool operator==(const ShadowLayer&) const = default;
};

// A shadow token: a light and a dark stack of layers, bottom layer first.
struct Shadow {
    // A drop shadow as the painter draws it: a Gaussian of standard deviation radius.
    struct Drop {
        ShadowLayer layer;
        double radius = 0;
        double x = 0;
        double y = 0;

        bool operator==(const Drop&) const = default;
    };
    // An inner border of the shape.
    struct Ring {
        ShadowLayer layer;
        double width = 0;

        bool operator==(const Ring&) const = default;
    };

    std::vector<ShadowLayer> light;
    std::vector<ShadowLayer> dark;

    const std::vector<ShadowLayer>& layers(bool isDark) const { return isDark ? dark : light; }

    // The layers without spread that are not inset: radius blur ÷ 2 × scale, offsets × scale.
    std::vector<Drop> dropLayers(bool isDark, double scale) const;
    // The layers with spread, inset or not: width spread × scale. An inset layer without
    // spread is in neither list.
    std::vector<Ring> ringLayers(bool isDark, double scale) const;

    bool operator==(const Shadow&) const = default;

    // Workspace block cards, Home cards, settings sections.
    static const Shadow& card();
    // Playing cards.
    static const Shadow& piece();
    // Answer-choice buttons.
    static const Shadow& control();
    // In-window panels, popovers, toasts.
    static const Shadow& floating();
};

} // namespace corvane
