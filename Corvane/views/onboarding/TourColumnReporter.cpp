/*
 * Keeps the tour supplied with the frames of a scroll column's targets, and moves the column when
 * the tour asks. Anchor changes and the column's Show and Resize events go to schedule, which
 * gathers them into one report on the next turn of the event loop. report hands the tour a new
 * column only when the frames or the viewport differ from the last ones written, and that column's
 * callback leads back to scrollTo.
 */
#include "Corvane/views/onboarding/TourColumnReporter.h"

#include "Corvane/onboarding/TourAnchors.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

// The targets a block column can hold.
constexpr std::array columnTargets{OnboardingTour::Target::topPair, OnboardingTour::Target::equity,
                                   OnboardingTour::Target::analysis};

} // namespace

TourColumnReporter::TourColumnReporter(OnboardingTour& tour, QScrollArea& column, std::function<bool()> owns)
    : QObject(&column), mTour(tour), mColumn(&column), mOwns(std::move(owns))
{
    mScroll = new QPropertyAnimation(column.verticalScrollBar(), "value", this);
    mScroll->setEasingCurve(QEasingCurve::InOutQuad);
    QWidget* viewport = column.viewport();
    tour.anchors().mark(Target::viewport, viewport, [viewport]() -> std::optional<QRectF> {
        if (!viewport->isVisible())
            return std::nullopt;
        return QRectF(QRect(viewport->mapTo(viewport->window(), QPoint(0, 0)), viewport->size()));
    });
    connect(&tour.anchors(), &TourAnchors::changed, this, &TourColumnReporter::schedule);
    connect(column.verticalScrollBar(), &QScrollBar::valueChanged, &tour.anchors(), &TourAnchors::moved);
    column.installEventFilter(this);
}

TourColumnReporter::~TourColumnReporter() = default;

TourColumnReporter::Frames TourColumnReporter::frames() const
{
    Frames frames;
    if (!mColumn)
        return frames;
    const QWidget* viewport = mColumn->viewport();
    const QPointF origin = viewport->mapTo(viewport->window(), QPoint(0, 0));
    // The viewport's window origin is taken off each anchor frame: a target at 300 under a
    // viewport that starts at 120 lies at 180. A target without a frame is left out of the map.
    for (const Target target : columnTargets)
        if (const std::optional<QRectF> frame = mTour.anchors().frame(target))
            frames.emplace(target, frame->translated(-origin));
    return frames;
}

void TourColumnReporter::schedule()
{
    if (mScheduled || !mTour.phase())
        return;
    mScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Lowered before the report, so a change that the report itself sets off can schedule
        // another.
        mScheduled = false;
        report();
    });
}

void TourColumnReporter::report()
{
    if (!mColumn || !mColumn->isVisible() || !mOwns || !mOwns())
        return;
    const QRectF viewport(QPointF(0, 0), QSizeF(mColumn->viewport()->size()));
    Frames now = frames();
    if (mWritten == now && mWrittenViewport == viewport)
        return;
    // Recorded before setColumn, so a report made from inside that call finds nothing new and
    // stops.
    mWritten = now;
    mWrittenViewport = viewport;
    ++mWrites;
    // The tour keeps the callback and may outlast this reporter; the guarded pointer then makes
    // scrolling do nothing.
    const QPointer<TourColumnReporter> self(this);
    mTour.setColumn(OnboardingTour::Column{
        .viewport = viewport,
        .targets = std::move(now),
        .scroll =
            [self](Target target, OnboardingTour::ScrollMotion motion) {
                if (self)
                    self->scrollTo(target, motion);
            },
    });
}

std::optional<int> TourColumnReporter::scrollValue(Target target) const
{
    if (!mColumn)
        return std::nullopt;
    const Frames now = frames();
    const auto found = now.find(target);
    if (found == now.end())
        return std::nullopt;
    const QScrollBar* bar = mColumn->verticalScrollBar();
    const QRectF& frame = found->second;
    // The frame is in the viewport's coordinates; the bar's value is how far the content is scrolled.
    const double top = frame.top() + bar->value();
    // With the bar at 200, a frame at 150 and 100 high has its top at 350 in the content. In a
    // viewport 400 high, Top Pair wants 350 + 50 - 200 = 200, any other target 350. The clamp
    // covers targets too near an end to stand there.
    const double wanted =
        target == Target::topPair ? top + frame.height() / 2 - mColumn->viewport()->height() / 2.0 : top;
    return std::clamp(int(std::lround(wanted)), bar->minimum(), bar->maximum());
}

void TourColumnReporter::scrollTo(Target target, OnboardingTour::ScrollMotion motion)
{
    const std::optional<int> value = scrollValue(target);
    if (!value || !mColumn)
        return;
    mScroll->stop();
    QScrollBar* bar = mColumn->verticalScrollBar();
    if (motion.kind == OnboardingTour::ScrollMotion::Kind::jump || motion.duration <= 0) {
        bar->setValue(*value);
        return;
    }
    // Starting from the bar's present value lets a new request take over from a stopped animation
    // without a jump. The duration is in seconds: 0.35 becomes 350 ms.
    mScroll->setStartValue(bar->value());
    mScroll->setEndValue(*value);
    mScroll->setDuration(int(std::lround(motion.duration * 1000)));
    mScroll->start();
}

bool TourColumnReporter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mColumn && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        // Forgetting the last write makes the report after a Show go out even when no frame has
        // moved.
        if (event->type() == QEvent::Show)
            mWritten.reset();
        schedule();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
