#pragma once

#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeCardProbe.h"
#include "Corvane/home/HomeEntryContent.h"

#include <QMarginsF>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QPainter;

namespace corvane {

// Pictures of Home's spot entries as they were last painted, so an entry that shows what it
// showed before is copied instead of drawn again: the shadow of each size and look is one
// picture that every entry of that size shares, and each entry's face (its surface and what
// stands on it) is a picture of its own. A picture is kept with all it was drawn from (the
// entry's content, its size, the scale, the appearance, the pixel ratio and where it falls on
// the device's pixel grid) and drawn again when any of that differs; clear() drops them all
// when the fonts change. Only pixels are kept: no text layout or font outlives a paint.
class HomeEntryPixmaps {
public:
    // What a picture shows: the entry, and whether a field stands over its name or date line.
    struct Look {
        HomeEntryContent entry;
        bool withName = true;
        bool withDate = true;
        bool operator==(const Look&) const = default;
    };
    enum class Part { drops, face };
    // Draws one part of the entry with its card at card.
    using Draw = std::function<void(QPainter& painter, const QRectF& card, Part part)>;

    // room: how far the drop layers reach past the card.
    explicit HomeEntryPixmaps(QMarginsF room, std::size_t budgetBytes = 32u << 20);

    // Paints the entry's card at card, from its pictures where they still hold; a painter that
    // turns or shears gets the drawing itself.
    void paint(QPainter& painter, const Look& look, const QRectF& card, double ws, Appearance appearance,
               const Draw& draw);
    void clear();

    // The pictures made so far, counting each made again.
    std::uint64_t drawings() const { return mDrawings; }

private:
    // Where the device's pixel grid falls under a painted area.
    struct Grid {
        double ratio = 1;
        // The area's corner in the device past its whole pixel, in device pixels.
        QPointF fraction;
        // The logical point the picture is drawn at, on a whole device pixel.
        QPointF origin;
        bool operator==(const Grid& other) const;
    };
    struct Picture {
        QSizeF size;
        double ws = 1;
        Appearance appearance = Appearance::light;
        Grid grid;
        // Shadows of dimmed entries are fainter.
        bool dimmed = false;
        QPixmap pixmap;
        std::uint64_t used = 0;
        bool holds(const QSizeF& size, double ws, Appearance appearance, const Grid& grid, bool dimmed) const;
    };
    struct Face {
        Look look;
        Picture picture;
    };

    static std::optional<Grid> gridUnder(const QPainter& painter, const QRectF& area);
    QPixmap drawn(const QRectF& area, const Grid& grid, const QRectF& card, Part part, const Draw& draw);
    void keepWithinBudget();

    QMarginsF mRoom;
    std::size_t mBudget;
    std::vector<Picture> mDrops;
    std::unordered_map<HomeCardProbe::Key, Face, HomeCardProbe::KeyHash> mFaces;
    std::uint64_t mClock = 0;
    std::uint64_t mDrawings = 0;
};

} // namespace corvane
