#include "Corvane/onboarding/OnboardingTour.h"

#include "Corvane/spots/SampleSpotID.h"

#include <algorithm>

namespace corvane {

OnboardingTour::OnboardingTour(QObject* parent) : HomeTour(parent)
{
    connect(this, &OnboardingTour::changed, this, [this] {
        const auto replay = replaySampleSpotID();
        if (replay != mReplay) {
            mReplay = replay;
            emit replaySampleSpotIDChanged();
        }
    });
}

std::optional<Uuid> OnboardingTour::replaySampleSpotID() const
{
    if (mPhase == Phase::home && mTransition == Change::replay)
        return sampleSpotID;
    return std::nullopt;
}

bool OnboardingTour::isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const
{
    return enabled && !excluded && mPhase == Phase::home && spotID == sampleSpotID;
}

void OnboardingTour::start(Change change, Preferences&)
{
    mPhase = Phase::home;
    mRevealed = false;
    mStep.reset();
    mTab.reset();
    mTransition = change;
    emit changed();
}

void OnboardingTour::setTransition(std::optional<Change> change)
{
    if (change == Change::dismiss) {
        end();
        return;
    }
    mTransition = change;
    emit changed();
}

void OnboardingTour::show(Phase phase, std::optional<Step> step, std::optional<Uuid> tab, bool revealed)
{
    mPhase = phase;
    mStep = step;
    mTab = tab;
    mRevealed = revealed;
    emit changed();
}

bool OnboardingTour::isRunningSample(const std::optional<Uuid>& tab) const
{
    return mPhase == Phase::sample && mTab && mTab == tab;
}

std::optional<double> OnboardingTour::crossfadeDuration(const std::optional<Uuid>&) const
{
    return std::nullopt;
}

bool OnboardingTour::ownsTab(const std::optional<Uuid>& tab) const
{
    return mPhase && mTab && mTab == tab;
}

// The steps that follow the selected tab are the tour's own, not here yet.
void OnboardingTour::selectedTabChanged(const std::optional<Uuid>&) {}

void OnboardingTour::tabsChanged(const std::vector<Uuid>& open)
{
    if (mPhase && mTab && std::find(open.begin(), open.end(), *mTab) == open.end())
        end();
}

void OnboardingTour::end()
{
    mPhase.reset();
    mRevealed = false;
    mStep.reset();
    mTransition.reset();
    mTab.reset();
    emit changed();
}

} // namespace corvane
