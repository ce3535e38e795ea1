#pragma once

#include "Corvane/onboarding/OnboardingTour.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QPropertyAnimation;
class QScrollArea;

namespace corvane {

// Tells the tour where its targets lie in a spot's block column and lends it the column's
// scrolling. It marks the column's visible part as the viewport target and writes the tour's
// column, the viewport and the targets' frames in the viewport's coordinates, when the column
// is first shown and whenever those frames change, and only while the tour runs in the column's
// tab, in front. The tour scrolls through scrollTo: Top Pair ends centred, every other target
// at the top.
class TourColumnReporter final : public QObject {
    Q_OBJECT

public:
    using Target = OnboardingTour::Target;
    using Frames = std::map<Target, QRectF>;

    // owns says whether the tour runs in the column's tab, in front.
    TourColumnReporter(OnboardingTour& tour, QScrollArea& column, std::function<bool()> owns);
    ~TourColumnReporter() override;

    // The column's targets now, in the viewport's coordinates.
    Frames frames() const;
    // Writes the tour's column when it is not written yet or the frames moved.
    void report();
    // How often the column was written.
    int writes() const { return mWrites; }
    // Brings the target into view: at once for a jump, else eased in and out over the motion's
    // duration.
    void scrollTo(Target target, OnboardingTour::ScrollMotion motion);
    // The scroll bar value that shows the target as it should stand; none when the column
    // holds no such target.
    std::optional<int> scrollValue(Target target) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedule();

    OnboardingTour& mTour;
    QPointer<QScrollArea> mColumn;
    std::function<bool()> mOwns;
    QPropertyAnimation* mScroll = nullptr;
    std::optional<Frames> mWritten;
    QRectF mWrittenViewport;
    int mWrites = 0;
    bool mScheduled = false;
};

} // namespace corvane
