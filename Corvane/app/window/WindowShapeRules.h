#pragma once

#include <QSizeF>

#include <limits>
#include <optional>
#include <vector>

namespace corvane {

// The constraint a·w + b·h ≥ c on a content size.
struct HalfPlane {
    double a = 0;
    double b = 0;
    double c = 0;

    bool operator==(const HalfPlane&) const = default;
};

// Bounds on a content size; an infinite bound leaves that side open.
struct SizeRange {
    double minWidth = -std::numeric_limits<double>::infinity();
    double maxWidth = std::numeric_limits<double>::infinity();
    double minHeight = -std::numeric_limits<double>::infinity();
    double maxHeight = std::numeric_limits<double>::infinity();

    bool operator==(const SizeRange&) const = default;
};

// Both sides of the size are finite.
bool isFinite(QSizeF size);

// The shapes the main window's content may take. Unless any shape is allowed, a size must
// leave the spot workspace one full block column beside the grid and be at most twice as
// wide as it is tall. All sizes are content sizes; the functions keep no state.
class WindowShapeRules {
public:
    static constexpr double minWidth = 949;
    // The tallest allowed height at width 949 (one unit in the last place below 8498/13).
    static constexpr double minHeight = 653.6923076923076;
    static constexpr double tolerance = 1e-6;
    static constexpr double widthFloor = 948.999999;
    static constexpr double heightFloor = 653.6923066923076;
    // Above this height the workspace zooms and the minimum-width line changes slope.
    static constexpr double referenceHeight = 1050;
    static constexpr double kneeWidth = 1464.2;

    explicit WindowShapeRules(bool anyShape) : mAnyShape(anyShape) {}

    bool anyShape() const { return mAnyShape; }

    // The narrowest width the spot layout accepts at height h; the same for every policy.
    static double minimumWidth(double height);
    // The tallest height allowed at width w: the inverse of minimumWidth above the minimum.
    static double maximumHeight(double width);

    bool allows(QSizeF size) const;
    std::vector<HalfPlane> constraints() const;
    static std::vector<HalfPlane> boxConstraints(const SizeRange& range);

    // The allowed size nearest to the given one; never fails.
    QSizeF nearestAllowed(QSizeF size) const;
    // The allowed size inside the range nearest to the given one, if there is one.
    std::optional<QSizeF> nearestAllowed(QSizeF size, const SizeRange& range) const;

    // Keeps the width and moves the height into the allowed band.
    QSizeF fitToWidth(QSizeF size) const;
    // The largest allowed size inside the given one (the zoom button, small screens).
    QSizeF fitWithin(QSizeF size) const;

    // The answer to a resize from current to proposed outside a free live drag.
    QSizeF resolve(QSizeF proposed, QSizeF current) const;
    // The size a window should take at launch or when the rules are switched back on;
    // visible is the content size of the screen's visible area when the screen is known.
    QSizeF conform(QSizeF size, std::optional<QSizeF> visible) const;

    // The whole-pixel size the window system can take for an answer: the width rounded up
    // and the height rounded down, both kept inside the allowed band. Conforming a snapped
    // size changes nothing, so conforming settles instead of swinging between 949 × 654
    // (which needs a width of 949.4) and 949 × 653.69.
    QSizeF snapped(QSizeF size) const;

private:
    bool shapeTestPasses(double width, double height) const;
    std::optional<QSizeF> nearestCandidate(QSizeF target, const std::vector<HalfPlane>& planes,
                                           const SizeRange* range) const;

    bool mAnyShape = false;
};

} // namespace corvane
