/*
 * Turns drag events on the list's viewport into zones the page knows, and paints two of the
 * highlights. An event filter on the viewport sees each drag first: zoneAt() maps the point to a
 * zone, target() tells the page when that zone changes, and a drop goes to the page with the
 * zone's folder. mTargeted remembers the lit zone between events, so leaving or dropping must
 * clear it through target(). Painting asks the page what is highlighted and doesn't read
 * mTargeted.
 */
#include "Corvane/views/home/HomeDropTargets.h"

#include "Corvane/app/WorkspaceContext.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/views/home/HomeBlockDelegate.h"
#include "Corvane/views/home/HomeFolderRow.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QPainter>

#include <utility>

namespace corvane {

namespace {

// Points at scale 1.
constexpr double titleRadius = 8;
constexpr double looseRadius = 10;

using Kind = HomeBlock::Kind;

} // namespace

// The view is the parent, so this object goes when the view does; the delegate, page and theme are
// held by reference and must outlive it.
HomeDropTargets::HomeDropTargets(QListView& view, const HomeBlockDelegate& delegate, StartPageController& page,
                                 DropRoute importFiles, const Theme& theme)
    : QObject(&view), mView(view), mViewport(view.viewport()), mDelegate(delegate), mPage(page),
      mImportFiles(std::move(importFiles)), mTheme(theme)
{
    // A scroll area's drag events arrive at its viewport, so both the drop flag and the filter
    // belong there and not on the view.
    mView.viewport()->setAcceptDrops(true);
    mView.viewport()->installEventFilter(this);
}

const HomeBlocksListModel& HomeDropTargets::model() const
{
    // The cast is unchecked: the view must carry a HomeBlocksListModel before any drag or paint
    // reaches this object.
    return static_cast<const HomeBlocksListModel&>(*mView.model());
}

std::optional<HomeDropTargets::Zone> HomeDropTargets::zoneAt(const QPoint& point) const
{
    const QModelIndex index = mView.indexAt(point);
    if (!index.isValid())
        return std::nullopt;
    const auto kind = Kind(index.data(HomeBlocksListModel::kindRole).toInt());
    const QVariant folder = index.data(HomeBlocksListModel::folderIDRole);
    // Folder rows and placeholders count only inside their content rectangle, whereas the All
    // spots title and loose spots take a drag anywhere on their row.
    const bool inside = mDelegate.contentRect(index).contains(point);
    switch (kind) {
    case Kind::folderSection:
        if (inside)
            return Zone{DropRegion::folder(folder.value<Uuid>()), folder.value<Uuid>()};
        return std::nullopt;
    case Kind::folderPlaceholder:
        if (inside)
            return Zone{DropRegion::folderPlaceholder(folder.value<Uuid>()), folder.value<Uuid>()};
        return std::nullopt;
    // Out of a folder: only a library with folders has these two zones.
    case Kind::allSpotsHeader:
        if (!mPage.content().allSpots.folders.empty())
            return Zone{DropRegion::allTitle(), std::nullopt};
        return std::nullopt;
    // Each loose row gives the same region, so moving from one loose spot to the next changes
    // nothing in target(). The zone has no folder.
    case Kind::looseSpot:
        if (!mPage.content().allSpots.folders.empty())
            return Zone{DropRegion::loose(), std::nullopt};
        return std::nullopt;
    default: return std::nullopt;
    }
}

QRect HomeDropTargets::looseRect() const
{
    // Without a loose spot there is no first row, and the empty rectangle ends the matter before
    // the last row is looked up.
    const auto first = model().firstRow(Kind::looseSpot);
    if (!first)
        return {};
    // The loose spots end the column.
    const QRect top = mDelegate.contentRect(model().index(*first));
    const QRect bottom = mDelegate.contentRect(model().index(model().rowCount() - 1));
    return top.united(bottom);
}

// A drag entering one zone lights it before the zone it left goes dark, as the platform may
// report the two in either order.
void HomeDropTargets::target(const std::optional<Zone>& zone)
{
    const std::optional<DropRegion> next = zone ? std::optional(zone->region) : std::nullopt;
    // Move events come in a stream; only a change of region goes on to the page and repaints.
    if (next == mTargeted)
        return;
    const auto left = std::exchange(mTargeted, next);
    if (next)
        mPage.setDropTargeted(*next, true);
    if (left)
        mPage.setDropTargeted(*left, false);
    mView.viewport()->update();
}

bool HomeDropTargets::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != mViewport)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const auto zone = zoneAt(drag->position().toPoint());
        target(zone);
        const QMimeData* data = drag->mimeData();
        if (zone && data && (data->hasText() || data->hasUrls()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Returning true keeps the event from the view's own drag handling, which could otherwise
        // change the answer given here.
        return true;
    }
    case QEvent::DragLeave: target(std::nullopt); return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const auto zone = zoneAt(drop->position().toPoint());
        // The page sees a drop only when it falls in a zone and carries data; its answer decides
        // whether the drop is accepted.
        const bool taken =
            zone && drop->mimeData() && mPage.acceptDrop(*drop->mimeData(), zone->folderID, mImportFiles);
        // Qt sends no leave event after a drop, so the highlight has to be cleared here, taken or
        // not.
        target(std::nullopt);
        if (taken)
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    // Returning false lets the viewport's normal painting follow.
    case QEvent::Paint: paintZones(); return false;
    default: return false;
    }
}

// Under the rows: the view paints them over this afterwards.
void HomeDropTargets::paintZones()
{
    const double ws = WorkspaceContext::scaleOf(&mView);
    const Appearance appearance = mTheme.appearance();
    QPainter painter(mView.viewport());
    // The title may be highlighted while its row is absent from the model, hence the lookup before
    // painting.
    if (mPage.isDropHighlighted(DropRegion::allTitle()))
        if (const auto row = model().firstRow(Kind::allSpotsHeader))
            paintDropHighlight(painter, QRectF(mDelegate.contentRect(model().index(*row))), titleRadius * ws,
                               appearance);
    if (mPage.isDropHighlighted(DropRegion::loose()))
        paintDropHighlight(painter, QRectF(looseRect()), looseRadius * ws, appearance);
}

} // namespace corvane
