/*
 * Registers, for parts of the window that the onboarding tour points at, closures that give the
 * part's current rectangle in window coordinates or none. The closures run later than the marking,
 * so they hold QPointers and look up their row, chip or card anew at each call; a view that has
 * been destroyed simply yields no frame. They all convert through one helper that turns down null
 * and hidden widgets. For the list, scroll and model signals are also passed on to the anchors,
 * because its rows move while the marked viewport stays put.
 */
#include "Corvane/views/main/TourTargets.h"

#include "Corvane/components/design/Block.h"
#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/poker/CastChip.h"
#include "Corvane/home/HomeBlocksListModel.h"
#include "Corvane/onboarding/TourAnchors.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/views/analysis/StatsView.h"
#include "Corvane/views/main/BlockColumnsView.h"
#include "Corvane/views/main/HandHeader.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "Corvane/views/onboarding/TourColumnReporter.h"
#include "Corvane/views/ranges/MatrixView.h"

#include <QListView>
#include <QPointer>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace corvane::TourTargets {

namespace {

using Target = OnboardingTour::Target;

// The row of the Top Pair category, the one the sample tour asks to keep.
const std::string topPairKey = "topPair";

} // namespace

// part is in the widget's own coordinates, and without it the whole widget counts. For a widget at
// (100, 40) in its window, the part (0, 20, 200, 30) gives (100, 60, 200, 30).
std::optional<QRectF> frameInWindow(const QWidget* widget, std::optional<QRectF> part)
{
    // Null is accepted so that callers can pass on a lookup that found nothing. isVisible is also
    // false when a parent is hidden, but it stays true for a widget that is scrolled out of sight
    // or covered.
    if (!widget || !widget->isVisible())
        return std::nullopt;
    const QRectF local = part.value_or(QRectF(widget->rect()));
    return local.translated(QPointF(widget->mapTo(widget->window(), QPoint(0, 0))));
}

// The row is searched by spot ID at each call, not remembered by index, so inserted, removed or
// reordered rows need no bookkeeping here.
void markSampleRow(OnboardingTour& tour, QListView& list)
{
    QWidget* viewport = list.viewport();
    const QPointer<QListView> view(&list);
    const QPointer<OnboardingTour> running(&tour);
    tour.anchors().mark(Target::sampleCard, viewport, [view, running]() -> std::optional<QRectF> {
        if (!view || !running || !view->model())
            return std::nullopt;
        const QAbstractItemModel& model = *view->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            const QVariant id = index.data(HomeBlocksListModel::spotIDRole);
            // Rows without a spot ID give an invalid variant. They are skipped before the
            // conversion, which would turn it into a default Uuid.
            if (!id.isValid() || id.value<Uuid>() != sampleSpotID)
                continue;
            // The ID alone does not settle the row: the tour also judges its kind. A refused row
            // continues the search, so a later row with the same ID can still be taken.
            const auto kind = HomeBlock::Kind(index.data(HomeBlocksListModel::kindRole).toInt());
            const bool isListRow = kind == HomeBlock::Kind::folderSpot || kind == HomeBlock::Kind::looseSpot;
            if (!running->isSampleCardTarget(sampleSpotID, isListRow, false))
                continue;
            // Drawn only while it lies in view.
            const QRect rect = view->visualRect(index);
            // The first accepted row ends the search even when it is out of view. A partly visible
            // row passes with its full rectangle, not clipped to the viewport.
            if (rect.isEmpty() || !view->viewport()->rect().intersects(rect))
                return std::nullopt;
            // visualRect is in viewport coordinates, so the viewport is the widget to convert
            // from, not the list.
            return frameInWindow(view->viewport(), QRectF(rect));
        }
        return std::nullopt;
    });
    QObject::connect(list.verticalScrollBar(), &QScrollBar::valueChanged, &tour.anchors(), &TourAnchors::moved);
    // These connections go to the model the list has now, so the model must be set before this
    // call.
    if (QAbstractItemModel* model = list.model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, &tour.anchors(), &TourAnchors::moved);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &tour.anchors(), &TourAnchors::moved);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &tour.anchors(), &TourAnchors::moved);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &tour.anchors(), &TourAnchors::moved);
    }
}

void markNewSpot(OnboardingTour& tour, QWidget& button)
{
    const QPointer<QWidget> shown(&button);
    tour.anchors().mark(Target::newSpot, &button, [shown] { return frameInWindow(shown); });
}

void markWorkspace(OnboardingTour& tour, WorkspaceView& page)
{
    TourAnchors& anchors = tour.anchors();
    const QPointer<WorkspaceView> view(&page);
    HandHeader* header = &page.handHeader();
    // The seat is resolved through the page at each call, so no chip pointer is kept; seat 0
    // serves the hero's target and seat 1 the villain's.
    const auto chip = [view](int seat) -> std::optional<QRectF> {
        return view ? frameInWindow(view->handHeader().chip(seat)) : std::nullopt;
    };
    anchors.mark(Target::heroChip, header, [chip] { return chip(0); });
    anchors.mark(Target::villainOneChip, header, [chip] { return chip(1); });
    anchors.mark(Target::ranges, header, [view]() -> std::optional<QRectF> {
        return view ? frameInWindow(&view->handHeader().rangesMenu()) : std::nullopt;
    });
    anchors.mark(Target::grid, &page.grid(),
                 [view]() -> std::optional<QRectF> { return view ? frameInWindow(&view->grid()) : std::nullopt; });
    // The mark sits on the page, while the rectangle comes from the Board block found at the time
    // of the call.
    anchors.mark(Target::board, &page,
                 [view]() -> std::optional<QRectF> { return view ? frameInWindow(view->boardBlock()) : std::nullopt; });

    BlockColumnsView& column = page.blockColumns();
    QWidget* canvas = column.canvas();
    const QPointer<BlockColumnsView> blocks(&column);
    // Cards are looked up by key at each call. A destroyed column or a null card gives no frame.
    const auto block = [blocks](const QString& key) -> std::optional<QRectF> {
        return blocks ? frameInWindow(blocks->block(key)) : std::nullopt;
    };
    anchors.mark(Target::analysis, canvas, [block] { return block(u"blockAnalysisVisible"_s); });
    anchors.mark(Target::equity, canvas, [block] { return block(u"blockEquityVisible"_s); });
    anchors.mark(Target::topPair, canvas, [blocks]() -> std::optional<QRectF> {
        QWidget* analysis = blocks ? blocks->block(u"blockAnalysisVisible"_s) : nullptr;
        // The search goes through all descendants of the Analysis card, so the view may sit at any
        // depth in it.
        const StatsView* stats = analysis ? analysis->findChild<StatsView*>() : nullptr;
        if (!stats)
            return std::nullopt;
        // Row rectangles are in the stats view's coordinates, which is what the part argument
        // expects. A layout without the key gives no frame.
        for (const StatsView::Row& row : stats->currentLayout().rows)
            if (row.click.key == topPairKey)
                return frameInWindow(stats, row.rect);
        return std::nullopt;
    });
    // The ID is copied out now, so the condition below can name the tab without reaching for the
    // page's session.
    const Uuid tab = page.session().id();
    const QPointer<OnboardingTour> running(&tour);
    // The condition is asked anew each time and is false for a page in a background tab, for a tab
    // the tour does not own, and once the tour or page is gone.
    new TourColumnReporter(
        tour, column, [running, view, tab] { return running && view && view->isActiveTab() && running->ownsTab(tab); });
}

} // namespace corvane::TourTargets
