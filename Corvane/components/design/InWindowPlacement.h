#pragma once

#include <QRectF>
#include <cstdint>

namespace corvane {

// Where an in-window panel's card goes: its frame in content-area coordinates, the side of its
// anchor it lies on and the distance of its arrow's tip from the card's left edge.
struct InWindowPlacement {
    enum class Side : std::uint8_t { below, above, right, left };

    QRectF frame;
    Side side = Side::below;
    double arrowX = 0;

    bool operator==(const InWindowPlacement&) const = default;
};

} // namespace corvane
