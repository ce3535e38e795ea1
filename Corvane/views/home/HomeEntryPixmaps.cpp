/*
 * Paints an entry's card from two cached pixmaps, the drop layers and then the face over them, and
 * redraws a pixmap only when what it was drawn from has changed. paint() asks gridUnder() how the
 * card falls on the device's pixels, looks for pictures that still hold, has drawn() make those
 * that don't, and copies both. The clock it advances stamps both pictures, and the stamps decide
 * which are evicted.
 */
#include "Corvane/views/home/HomeEntryPixmaps.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Positions on the pixel grid count to 1/256 of a pixel, past float noise.
int sub(double fraction)
{
    // At 256 steps, 0.5 gives 128 and 0.501 rounds to 128 as well, so the two count as one place;
    // 0.51 gives 131 and does not.
    return int(std::lround(fraction * 256));
}

} // namespace

bool HomeEntryPixmaps::Grid::operator==(const Grid& other) const
{
    // The origin is not compared: a card scrolled by whole pixels keeps its fraction, so its
    // picture still fits and is just copied elsewhere.
    return ratio == other.ratio && sub(fraction.x()) == sub(other.fraction.x()) &&
           sub(fraction.y()) == sub(other.fraction.y());
}

bool HomeEntryPixmaps::Picture::holds(const QSizeF& wanted, double scale, Appearance look, const Grid& at,
                                      bool faint) const
{
    return !pixmap.isNull() && size == wanted && ws == scale && appearance == look && grid == at && dimmed == faint;
}

HomeEntryPixmaps::HomeEntryPixmaps(QMarginsF room, std::size_t budgetBytes) : mRoom(room), mBudget(budgetBytes) {}

void HomeEntryPixmaps::clear()
{
    mDrops.clear();
    mFaces.clear();
}

std::optional<HomeEntryPixmaps::Grid> HomeEntryPixmaps::gridUnder(const QPainter& painter, const QRectF& area)
{
    const QTransform& world = painter.worldTransform();
    // One upright picture at one positive ratio cannot stand for rotation, shear, mirroring or
    // unequal scales, so these get no grid and paint() draws directly.
    if (world.type() > QTransform::TxScale || world.m11() != world.m22() || world.m11() <= 0)
        return std::nullopt;
    const double device = painter.device()->devicePixelRatioF();
    Grid grid;
    grid.ratio = device * world.m11();
    if (!(grid.ratio > 0) || !std::isfinite(grid.ratio))
        return std::nullopt;
    // With a device ratio of 2 and an area at 0 shifted by 10.3, the corner is at 20.6: whole 20,
    // fraction 0.6, and the origin maps back to -0.3.
    const QPointF corner = world.map(area.topLeft()) * device;
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    grid.fraction = corner - whole;
    grid.origin = world.inverted().map(whole / device);
    return grid;
}

QPixmap HomeEntryPixmaps::drawn(const QRectF& area, const Grid& grid, const QRectF& card, Part part, const Draw& draw)
{
    ++mDrawings;
    // The fraction can add a pixel: 100 points at ratio 2 with a fraction of 0.6 need 201 pixels,
    // not 200.
    QPixmap pixmap(int(std::ceil(area.width() * grid.ratio + grid.fraction.x())),
                   int(std::ceil(area.height() * grid.ratio + grid.fraction.y())));
    pixmap.setDevicePixelRatio(grid.ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The card stands in the picture as it stands on the device, to the fraction of a pixel.
    painter.translate(grid.fraction / grid.ratio - area.topLeft());
    draw(painter, card, part);
    return pixmap;
}

void HomeEntryPixmaps::paint(QPainter& painter, const Look& look, const QRectF& card, double ws, Appearance appearance,
                             const Draw& draw)
{
    const QRectF around = card.marginsAdded(mRoom);
    const std::optional<Grid> dropsGrid = gridUnder(painter, around);
    const std::optional<Grid> faceGrid = gridUnder(painter, card);
    if (!dropsGrid || !faceGrid || card.isEmpty()) {
        draw(painter, card, Part::drops);
        draw(painter, card, Part::face);
        return;
    }
    ++mClock;
    const bool dimmed = look.entry.dimmed;

    auto drops = std::ranges::find_if(
        mDrops, [&](const Picture& kept) { return kept.holds(card.size(), ws, appearance, *dropsGrid, dimmed); });
    if (drops == mDrops.end()) {
        // Rows of one size share their shadow: a few sizes and looks at a time.
        constexpr std::size_t keptShadows = 8;
        if (mDrops.size() >= keptShadows)
            mDrops.erase(std::ranges::min_element(mDrops, {}, &Picture::used));
        Picture made{card.size(), ws, appearance, *dropsGrid, dimmed, {}, 0};
        // Entries at other places share this shadow, so it is drawn from the origin, and the drops
        // part may depend on nothing but what holds() compares.
        const QRectF atOrigin(QPointF(mRoom.left(), mRoom.top()), card.size());
        made.pixmap = drawn(QRectF(QPointF(0, 0), around.size()), *dropsGrid, atOrigin, Part::drops, draw);
        mDrops.push_back(std::move(made));
        drops = std::prev(mDrops.end());
    }
    drops->used = mClock;

    Face& face = mFaces[look.entry.key];
    // A key seen for the first time gets an empty Face, whose null pixmap never holds, so it is
    // drawn here.
    if (!(face.look == look) || !face.picture.holds(card.size(), ws, appearance, *faceGrid, dimmed)) {
        face.look = look;
        face.picture = {card.size(), ws, appearance, *faceGrid, dimmed, {}, 0};
        face.picture.pixmap = drawn(card, *faceGrid, card, Part::face, draw);
    }
    face.picture.used = mClock;

    painter.save();
    // The pictures' pixels land one to one on device pixels; smoothing could only blur them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(dropsGrid->origin, drops->pixmap);
    painter.drawPixmap(faceGrid->origin, face.picture.pixmap);
    painter.restore();
    keepWithinBudget();
}

// The pictures least lately painted go first; the one just painted always stays.
void HomeEntryPixmaps::keepWithinBudget()
{
    auto bytes = [](const QPixmap& pixmap) {
        return std::size_t(pixmap.width()) * std::size_t(pixmap.height()) * std::size_t(pixmap.depth() / 8);
    };
    // Only faces count towards the budget, while the shadows are bounded by their number. A face
    // of 600 by 200 pixels at 32 bits takes 480,000 bytes.
    std::size_t total = 0;
    for (const auto& [key, face] : mFaces)
        total += bytes(face.picture.pixmap);
    while (total > mBudget && mFaces.size() > 1) {
        const auto oldest =
            std::ranges::min_element(mFaces, {}, [](const auto& kept) { return kept.second.picture.used; });
        total -= bytes(oldest->second.picture.pixmap);
        mFaces.erase(oldest);
    }
}

} // namespace corvane
