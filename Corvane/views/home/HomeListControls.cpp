/*
 * Builds the search scope segments and the sort pop-up and joins both to the controller, which
 * holds the choices; this widget stores none. Each control gets a callback that reads the
 * controller and one that writes to it and then refreshes the control. refresh() makes both read
 * again after a change that came from elsewhere. A scale change runs applyScale(), which renews
 * the gap and the controls' fixed sizes.
 */
#include "Corvane/views/home/HomeListControls.h"

#include "Corvane/components/design/PopUpButton.h"
#include "Corvane/components/design/SegmentedControl.h"
#include "Corvane/home/StartPageController.h"

#include <QHBoxLayout>

#include <cmath>

namespace corvane {

using namespace Qt::StringLiterals;

namespace {

constexpr double rowSpacing = 8;

} // namespace

HomeListControls::HomeListControls(StartPageController& controller, const Theme& theme, QWidget* parent)
    : QWidget(parent), mEnv(this, theme)
{
    using Scope = HomeSearchScopes::Scope;
    std::vector<SegmentedControl::Segment<Scope>> segments;
    for (const Scope scope : HomeSearchScopes::allScopes())
        segments.push_back({scope, HomeSearchScopes::title(scope), HomeSearchScopes::help(scope)});
    // The callbacks hold the controller by reference, so it must outlive this widget. The second
    // one reaches mScopes through this when it runs, as the pointer is still null while the
    // control is being constructed.
    mScopes = new SegmentedControl(
        std::move(segments), std::function<bool(const Scope&)>([&controller](const Scope& scope) {
            return controller.searchScopeIsOn(scope);
        }),
        std::function<void(const Scope&)>([this, &controller](const Scope& scope) {
            controller.toggleSearchScope(scope);
            mScopes->refresh();
        }),
        {u"Search in"_s, MacControlSize::regular, 0, true, std::nullopt, std::nullopt}, theme, this);

    std::vector<PopUpButton::Choice<HomeSpotSort>> choices;
    for (const HomeSpotSort order : HomeSpotSort::options())
        choices.push_back({order, order.title(), std::nullopt});
    mSort = new PopUpButton(std::move(choices),
                            Binding<HomeSpotSort>{[&controller] { return controller.currentSort(); },
                                                  [this, &controller](const HomeSpotSort& order) {
                                                      controller.chooseSort(order);
                                                      mSort->refresh();
                                                  }},
                            {u"Sort"_s, MacControlSize::regular, true, true, std::nullopt,
                             u"Sort All Spots: the same order inside folders and out"_s},
                            theme, this);

    mLayout = new QHBoxLayout(this);
    mLayout->setContentsMargins(0, 0, 0, 0);
    mLayout->addWidget(mScopes, 0, Qt::AlignVCenter);
    mLayout->addStretch(1);
    mLayout->addWidget(mSort, 0, Qt::AlignVCenter);
    connect(&mEnv, &ControlEnvironment::scaleChanged, this, &HomeListControls::applyScale);
    // The signal reports changes, so the first spacing and sizes are set by hand.
    applyScale();
}

void HomeListControls::refresh()
{
    mScopes->refresh();
    mSort->refresh();
}

// Both controls keep their own size even when the row is narrower than the two: only the
// space between them gives way.
void HomeListControls::applyScale()
{
    // The layout takes whole pixels: at ws 1.1 the gap of 8.8 becomes 9.
    mLayout->setSpacing(int(std::lround(rowSpacing * mEnv.ws())));
    // A fixed size does not follow the hint, so it is taken anew at each scale.
    mScopes->setFixedSize(mScopes->sizeHint());
    mSort->setFixedSize(mSort->sizeHint());
}

} // namespace corvane
