#pragma once

#include "Corvane/hands/FeltV4Metrics.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// Where the pieces of a felt table go: a seat plate per player around a stadium-shaped felt (a
// rounded rectangle whose ends are half circles), a bet box beside each plate towards the middle,
// and the middle (board row and pot row) at the centre; whether a placement is free of collisions,
// and the least felt height at which a number of seats fits a width.
//
// Points have their origin at the felt's top-left corner, x to the right and y downwards. Angles
// are degrees growing clockwise on screen: 0 right, 90 down, 180 left, 270 up. Slot 0 is the
// bottom centre and the slots follow clockwise. Pure functions, usable from any thread; the
// height memo is the only state, behind its own mutex.
namespace FeltV4Layout {

struct Placement {
    // One plate per slot, slot 0 first.
    std::vector<QRectF> seats;
    // One bet box per slot, in the order of the seats.
    std::vector<QRectF> bets;
    // The board row and the pot row.
    QRectF middle;
    // The felt the placement was made for.
    QSizeF size;

    bool operator==(const Placement&) const = default;
};

// The slots' angles for a seat count: fixed lists for 2 to 9 seats, evenly spread from 90 for any
// other positive count (not reduced below 360), none for 0 or less.
std::vector<double> seatAngles(int count);
// Per seat count from 0 to 9, the share of the rim, walked from the bottom centre, at which each
// slot sits on the 572 x 342 felt.
const std::array<std::vector<double>, 10>& rimFractions();
// The point at a distance along the rim of a stadium, relative to its centre: from the bottom
// centre clockwise on screen, first to the left. (0, 0) for a stadium without a perimeter.
QPointF rimPoint(double distance, double halfWidth, double halfHeight, double radius);
// The unit vector from the centre towards a slot on a felt: the slot keeps its share of the rim
// on every felt; straight down for a slot outside the count.
QPointF seatDirection(int count, int index, double width, double height);
// A box centred at a point relative to the felt's centre lies within the felt, keeping the
// clearance from its rim.
bool fits(QPointF center, QSizeF size, double width, double height, double clearance);
// Where a seat's bet goes, relative to the felt's centre, for the seat's offset from it: between
// the seat and the middle, vertically for a seat above or below, sideways otherwise.
QPointF betOffset(QPointF offset, const FeltV4Metrics& metrics);

// Every slot's plate pushed out along its direction as far as it fits, its bet beside it, the
// middle at the centre. A plate that does not fit even at the centre stays there.
Placement place(int seats, const FeltV4Metrics& metrics, double width, double height);
// None when the placement is clean, else the first problem found: "no room", "seat 2 crosses the
// table edge", "bets 0 and 3 overlap", ...
std::optional<std::string> check(int seats, const FeltV4Metrics& metrics, double width, double height);
// The least even height from where the search starts at which the seats fit, plus the metrics'
// room; remembered per metrics, seat count and width. The middle's height for a width that is 0
// or less or not finite.
double height(int seats, const FeltV4Metrics& metrics, double width);
// How many height searches have run in this process (memo hits do not count).
std::uint64_t heightSearches();

} // namespace FeltV4Layout

} // namespace corvane
