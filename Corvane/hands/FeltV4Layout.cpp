/*
 * Lays out seat plates, bets and the middle box on a table with rounded ends, and searches for a
 * table height at which nothing collides. Seat angles are turned once into shares of the rim of a
 * reference felt; seatDirection carries those shares over to the rim of the actual table, and
 * place pushes each plate outwards along its direction as far as fits allows. check names the
 * first broken spacing rule of such a placement, and height raises the table until check has no
 * complaint. Heights are remembered in a memo shared by all threads.
 */
#include "Corvane/hands/FeltV4Layout.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace corvane {

namespace {

constexpr double pi = std::numbers::pi;

// The felt the rim fractions are taken on: 572 x 342.
constexpr double referenceHalfWidth = 115;
// The halves add up to 115 + 171 = 286 across and 0 + 171 = 171 down, so this felt has no straight
// left or right side.
constexpr double referenceHalfHeight = 0;
constexpr double referenceRadius = 171;
constexpr double referencePerimeter = 4 * referenceHalfWidth + 4 * referenceHalfHeight + 2 * pi * referenceRadius;

// The cosine of 90 degrees comes out near 6e-17 instead of 0. Clearing such residue keeps a seat
// straight below or beside the centre exactly on its axis.
double snapped(double component)
{
    return std::abs(component) < 1e-9 ? 0.0 : component;
}

QPointF direction(double degrees)
{
    const double radians = degrees * pi / 180;
    return {snapped(std::cos(radians)), snapped(std::sin(radians))};
}

// The angle of a point measured from straight down, clockwise on screen, in [0, 360).
double measure(QPointF point)
{
    // With y growing downwards, atan2 gives 90 for straight down, so taking off 90 makes that 0,
    // left 90, up 180 and right 270. The angle grows in the direction in which rimPoint walks the
    // rim.
    double degrees = std::fmod(std::atan2(point.y(), point.x()) * 180 / pi - 90, 360.0);
    if (degrees < 0)
        degrees += 360;
    // Adding 360 to a tiny negative angle can round to 360 itself, which would fall outside the
    // range.
    return degrees >= 360 ? 0.0 : degrees;
}

// A table edge described as all points at radius from an inner rectangle with these half sides.
// outlineOf takes the radius as half the shorter side, so at least one half side is 0 there.
struct Outline {
    double halfWidth = 0;
    double halfHeight = 0;
    double radius = 0;

    double perimeter() const { return 4 * halfWidth + 4 * halfHeight + 2 * pi * radius; }
};

Outline outlineOf(double width, double height)
{
    const double radius = std::min(width, height) / 2;
    return {std::max(width / 2 - radius, 0.0), std::max(height / 2 - radius, 0.0), radius};
}

// Finds, for each seat of 0 to 9 seat tables, the share of the reference rim at which its angle
// lies. The angle rises steadily along the walk, so halving the interval works; 28 halvings bring
// the 1534 units of rim below 0.00001. On a four-seat table the seat at 180 degrees, on the left,
// lands at about 0.25.
std::array<std::vector<double>, 10> buildRimFractions()
{
    std::array<std::vector<double>, 10> fractions;
    for (int count = 0; count < 10; ++count) {
        const std::vector<double> angles = FeltV4Layout::seatAngles(count);
        for (int slot = 0; slot < count; ++slot) {
            const QPointF towards = slot < int(angles.size()) ? direction(angles[slot]) : QPointF(0, 1);
            const double target = measure(towards);
            double lo = 0;
            double hi = referencePerimeter;
            for (int step = 0; step < 28; ++step) {
                const double mid = (lo + hi) / 2;
                const QPointF point =
                    FeltV4Layout::rimPoint(mid, referenceHalfWidth, referenceHalfHeight, referenceRadius);
                if (measure(point) <= target)
                    lo = mid;
                else
                    hi = mid;
            }
            fractions[count].push_back(lo / referencePerimeter);
        }
    }
    return fractions;
}

QPointF centreOffset(const QRectF& box, QPointF centre)
{
    return box.center() - centre;
}

// Boxes that only touch meet as well.
bool meet(const QRectF& a, const QRectF& b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

QRectF grown(const QRectF& box, double by)
{
    return box.adjusted(-by, -by, by, by);
}

QRectF centredBox(QPointF centre, QSizeF size)
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// Holds everything the height search depends on. An input added to the search must be added here
// too, or one call would be given another's height.
struct HeightKey {
    FeltV4Metrics metrics;
    int count = 0;
    double width = 0;

    bool operator==(const HeightKey&) const = default;
};

struct HeightKeyHash {
    std::size_t operator()(const HeightKey& key) const
    {
        std::size_t seed = key.metrics.hash();
        for (std::size_t part : {std::hash<int>{}(key.count), std::hash<double>{}(key.width)})
            seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};

// The mutex guards the map, and height holds it for both the lookup and the insertion.
struct HeightMemo {
    std::mutex mutex;
    std::unordered_map<HeightKey, double, HeightKeyHash> heights;
};

HeightMemo& heightMemo()
{
    static HeightMemo memo;
    return memo;
}

std::atomic<std::uint64_t> searchesRun{0};

} // namespace

// Degrees with 90 straight down, rising clockwise on screen, so slot 0 sits at the bottom centre
// and the next slots follow by way of the left side. Counts without a list of their own are spread
// evenly from there: ten seats give 90, 126, 162 and so on.
std::vector<double> FeltV4Layout::seatAngles(int count)
{
    switch (count) {
    case 2: return {90, 270};
    case 3: return {90, 185, 355};
    case 4: return {90, 180, 270, 0};
    case 5: return {90, 160, 240, 300, 20};
    case 6: return {90, 156, 200, 270, 340, 24};
    case 7: return {90, 156, 186, 238, 302, 354, 24};
    case 8: return {90, 156, 186, 230, 270, 310, 354, 24};
    case 9: return {90, 132, 170, 197, 244, 296, 343, 10, 48};
    default: break;
    }
    std::vector<double> angles;
    for (int slot = 0; slot < count; ++slot)
        angles.push_back(double(slot) * 360 / count + 90);
    return angles;
}

const std::array<std::vector<double>, 10>& FeltV4Layout::rimFractions()
{
    static const std::array<std::vector<double>, 10> built = buildRimFractions();
    return built;
}

// Walks the rim clockwise on screen from the bottom centre: half the bottom, then corner, left
// side, corner, top, corner, right side, corner and the other half of the bottom. Distances beyond
// the perimeter or below zero wrap round. On the reference felt 115 ends the first straight at
// (-115, 171), and a quarter circle later, near 383.6, the point is (-286, 0).
QPointF FeltV4Layout::rimPoint(double distance, double halfWidth, double halfHeight, double radius)
{
    const double perimeter = 4 * halfWidth + 4 * halfHeight + 2 * pi * radius;
    if (!(perimeter > 0))
        return {0, 0};
    double s = std::fmod(distance, perimeter);
    if (s < 0)
        s += perimeter;
    // Adding the perimeter to a tiny negative remainder can round up to the full perimeter, which
    // is the starting point again.
    if (s >= perimeter)
        s = 0;

    const double hw = halfWidth;
    const double hh = halfHeight;
    const double r = radius;
    const double arc = pi * r / 2;
    const auto onArc = [r](double centreX, double centreY, double theta) {
        return QPointF(centreX + r * std::cos(theta), centreY + r * std::sin(theta));
    };
    // A distance on the end of a segment belongs to that segment.
    double u = s;
    if (u <= hw)
        return {-u, hh + r};
    u -= hw;
    if (u <= arc)
        return onArc(-hw, hh, u / r + pi / 2);
    u -= arc;
    if (u <= 2 * hh)
        return {-hw - r, hh - u};
    u -= 2 * hh;
    if (u <= arc)
        return onArc(-hw, -hh, u / r + pi);
    u -= arc;
    if (u <= 2 * hw)
        return {u - hw, -hh - r};
    u -= 2 * hw;
    if (u <= arc)
        return onArc(hw, -hh, u / r + 3 * pi / 2);
    u -= arc;
    if (u <= 2 * hh)
        return {hw + r, u - hh};
    u -= 2 * hh;
    if (u <= arc)
        return onArc(hw, hh, u / r);
    u -= arc;
    // Rounding in the subtractions can leave u slightly above hw; the limit keeps the walk from
    // running past its start.
    return {hw - std::min(u, hw), hh + r};
}

QPointF FeltV4Layout::seatDirection(int count, int index, double width, double height)
{
    if (count <= 0 || index < 0 || index >= count)
        return {0, 1};
    // rimFractions has entries for up to nine seats only, so larger tables use their angles
    // directly.
    if (count >= 10)
        return direction(seatAngles(count)[index]);
    const Outline outline = outlineOf(width, height);
    // Taking the same share of the rim, not the same angle, keeps the seats' spacing along the
    // edge when the table's proportions change. Only the direction of the point is kept, since
    // place finds the distance itself.
    const double share = rimFractions()[count][index];
    const QPointF point = rimPoint(outline.perimeter() * share, outline.halfWidth, outline.halfHeight, outline.radius);
    const double length = std::hypot(point.x(), point.y());
    if (!(length > 0))
        return {0, 1};
    return {snapped(point.x() / length), snapped(point.y() / length)};
}

// Tests the four corners of the box against the outline shrunk by clearance; that shape is convex,
// so a box whose corners lie inside lies inside whole. On a 572 x 342 table with clearance 10 the
// reach is 161: a corner at (200, 100) is nearest to (115, 0), about 131 away, and passes.
bool FeltV4Layout::fits(QPointF center, QSizeF size, double width, double height, double clearance)
{
    const Outline outline = outlineOf(width, height);
    if (outline.radius <= clearance)
        return false;
    const double reach = outline.radius - clearance;
    for (double dx : {-size.width() / 2, size.width() / 2}) {
        for (double dy : {-size.height() / 2, size.height() / 2}) {
            const double x = center.x() + dx;
            const double y = center.y() + dy;
            const double nearestX = std::clamp(x, -outline.halfWidth, outline.halfWidth);
            const double nearestY = std::clamp(y, -outline.halfHeight, outline.halfHeight);
            // Written as a negation so that a NaN distance counts as not fitting.
            if (!(std::hypot(x - nearestX, y - nearestY) <= reach))
                return false;
        }
    }
    return true;
}

// Moves the bet from the plate towards the centre along the longer axis of the offset, leaving
// betGap between the two boxes. For a plate 40 high at (0, 100), a bet 20 high and a gap of 8, the
// bet's centre goes to 100 - (8 + 30) = 62, so it ends at 72 and the plate begins at 80.
QPointF FeltV4Layout::betOffset(QPointF offset, const FeltV4Metrics& metrics)
{
    const auto sign = [](double value) { return value < 0 ? -1.0 : 1.0; };
    if (std::abs(offset.y()) > std::abs(offset.x()))
        return {offset.x(),
                offset.y() - sign(offset.y()) * (metrics.betGap + (metrics.betHeight() + metrics.seatHeight) / 2)};
    // Only a zero offset gets here, which has no side to move towards.
    if (offset.x() == 0)
        return {0, 0};
    return {offset.x() - sign(offset.x()) * (metrics.betGap + (metrics.plateWidth() + metrics.betWidth()) / 2),
            offset.y()};
}

FeltV4Layout::Placement FeltV4Layout::place(int seats, const FeltV4Metrics& metrics, double width, double height)
{
    Placement placement;
    const QPointF centre(width / 2, height / 2);
    const QSizeF plate = metrics.plateSize();
    const QSizeF bet(metrics.betWidth(), metrics.betHeight());
    // The bisection below needs a lower end that fits. Without one the plates stay at the centre,
    // where check reports them as crossing the edge.
    const bool fitsAtCentre = fits({0, 0}, plate, width, height, metrics.pad);
    for (int slot = 0; slot < seats; ++slot) {
        QPointF offset(0, 0);
        if (fitsAtCentre) {
            const QPointF towards = seatDirection(seats, slot, width, height);
            double lo = 0;
            double hi = std::max(width, height);
            for (int step = 0; step < 20; ++step) {
                const double mid = (lo + hi) / 2;
                if (fits(towards * mid, plate, width, height, metrics.pad))
                    lo = mid;
                else
                    hi = mid;
            }
            // lo is the farthest distance tried that still fits, while hi may already cross the
            // edge. Twenty halvings of a 600 wide table leave an error under 0.001.
            offset = towards * lo;
        }
        placement.seats.push_back(centredBox(centre + offset, plate));
        placement.bets.push_back(centredBox(centre + betOffset(offset, metrics), bet));
    }
    placement.middle = centredBox(centre, {metrics.middleWidth(), metrics.middleHeight()});
    placement.size = {width, height};
    return placement;
}

std::optional<std::string> FeltV4Layout::check(int seats, const FeltV4Metrics& metrics, double width, double height)
{
    if (width <= 0 || height <= 0)
        return "no room";
    const Placement placement = place(seats, metrics, width, height);
    const QPointF centre(width / 2, height / 2);
    // meet counts touching boxes as meeting, so without this sliver a bet placed exactly plateRoom
    // from its plate would be refused.
    const double plateGrowth = std::max(metrics.plateRoom - 0.000001, 0.0);
    // Each plate grows by half the required distance, so two grown boxes meet when the plates are
    // too close both across and down. A seatGap of 10 and a plateRoom of 3 give max(10, 6) / 2 = 5
    // on every side.
    const double gapGrowth = std::max(metrics.seatGap, 2 * metrics.plateRoom) / 2;
    const QRectF guardedMiddle = grown(placement.middle, metrics.keepOut);
    const std::size_t count = placement.seats.size();
    std::vector<QRectF> padded;
    std::vector<QRectF> gapBoxes;
    for (const QRectF& plate : placement.seats) {
        padded.push_back(grown(plate, plateGrowth));
        gapBoxes.push_back(grown(plate, gapGrowth));
    }
    const auto inside = [&](const QRectF& box) {
        return fits(centreOffset(box, centre), box.size(), width, height, metrics.pad);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string seat = std::to_string(i);
        const QRectF& bet = placement.bets[i];
        if (!inside(placement.seats[i]))
            return "seat " + seat + " crosses the table edge";
        if (!inside(bet))
            return "bet " + seat + " crosses the table edge";
        if (meet(padded[i], guardedMiddle))
            return "seat " + seat + "'s plate crowds the middle";
        if (meet(bet, guardedMiddle))
            return "bet " + seat + " crowds the middle";
        if (meet(bet, padded[i]))
            return "bet " + seat + " touches its own seat's plate";
        // Runs over both orders of a pair, because bet i against plate j is a different test from
        // bet j against plate i.
        for (std::size_t j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const std::string other = std::to_string(j);
            if (meet(bet, padded[j]))
                return "bet " + seat + " touches seat " + other + "'s plate";
            if (meet(gapBoxes[i], gapBoxes[j]))
                return "seats " + seat + " and " + other + " are closer than the gap";
            if (meet(bet, placement.bets[j]))
                return "bets " + seat + " and " + other + " overlap";
        }
    }
    return std::nullopt;
}

double FeltV4Layout::height(int seats, const FeltV4Metrics& metrics, double width)
{
    if (!std::isfinite(width) || width <= 0)
        return metrics.middleHeight();
    const int count = std::max(seats, 0);
    const HeightKey key{metrics, count, width};
    HeightMemo& memo = heightMemo();
    // The search runs under the lock, so a second caller with the same key waits and finds it.
    const std::lock_guard<std::mutex> lock(memo.mutex);
    if (const auto found = memo.heights.find(key); found != memo.heights.end())
        return found->second;
    // Counted only when the memo had no answer; the counter is atomic because heightSearches reads
    // it without the lock.
    searchesRun.fetch_add(1, std::memory_order_relaxed);
    const double reach =
        metrics.middleHeight() + 2 * (metrics.keepOut + metrics.plateRoom + metrics.seatHeight + metrics.pad);
    // The search starts where the middle box with a plate and its margins above and below adds up,
    // rounded up to an even number: a reach of 301 starts at 302.
    const double start = 2 * std::ceil(reach / 2);
    // Stands as the answer if none of the 300 heights tried passes check, so the search ends for
    // any metrics; that result is remembered like the others.
    double found = start + 600;
    for (double h = start; h < start + 600; h += 2) {
        if (!check(count, metrics, width, h)) {
            found = h;
            break;
        }
    }
    const double answer = found + metrics.room;
    memo.heights.emplace(key, answer);
    return answer;
}

std::uint64_t FeltV4Layout::heightSearches()
{
    return searchesRun.load(std::memory_order_relaxed);
}

} // namespace corvane
