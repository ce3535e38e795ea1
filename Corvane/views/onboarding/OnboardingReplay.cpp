/*
 * Turns a tour request for this window into a replay or a question, and carries out the answer.
 * The tour's replay call decides: the optional it returns sets both mShown, which the alert is
 * bound to, and the alert's content. Any answer but cancel leads to addSample, which sees that the
 * sample spot is stored before it starts the tour.
 */
#include "Corvane/views/onboarding/OnboardingReplay.h"

#include "Corvane/app/CommandBus.h"
#include "Corvane/app/FirstLaunch.h"
#include "Corvane/components/design/ConfirmationAlert.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/spots/SampleSpotID.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvanePersistence/library/SpotModel.h"

#include <QTimer>

namespace corvane {

OnboardingReplay::OnboardingReplay(Services services, QWidget& presenting)
    : QObject(&presenting), mServices(std::move(services))
{
    mAlert = new ConfirmationAlert(&presenting, Binding<bool>::of(mShown),
                                   [this](const Confirmation::Answer& answer) { answered(answer); });
    MenuTabs* own = &mServices.tabs;
    mServices.bus.listen(Command::takeTheTour, this, [this, own](MenuTabs* tabs) {
        // Another window's request.
        if (tabs == own)
            requested();
    });
}

OnboardingReplay::~OnboardingReplay() = default;

void OnboardingReplay::requested()
{
    if (mServices.firstLaunch && mServices.firstLaunch->step() != FirstLaunch::Step::closed)
        return;
    mQuestion = mServices.tour.replay(mServices.tabs, mServices.store, mServices.defaults);
    mShown = mQuestion.has_value();
    mAlert->setConfirmation(mQuestion);
    mAlert->refresh();
}

void OnboardingReplay::answered(const Confirmation::Answer& answer)
{
    mQuestion.reset();
    mShown = false;
    mAlert->setConfirmation(std::nullopt);
    if (answer.role == Confirmation::Answer::Role::cancel)
        return;
    // With this as the timer's context, a replay destroyed before the next turn of the event loop
    // drops the call.
    QTimer::singleShot(0, this, &OnboardingReplay::addSample);
}

void OnboardingReplay::addSample()
{
    SpotStore& store = mServices.store;
    store.refresh();
    if (store.recentsUnreadable())
        return;
    // A sample that is in the store again by now is not inserted twice; the tour just starts.
    if (!store.spotModel(sampleSpotID)) {
        const std::unique_ptr<SpotSession> sample = mServices.makeSample ? mServices.makeSample() : nullptr;
        // A failed insert is the store's to report.
        if (!sample || !store.insertSampleSpot(*sample, sampleSpotID))
            return;
    }
    // The active tab is cleared first, so the tour starts from Home as its change says.
    mServices.tabs.setActiveID(std::nullopt);
    mServices.tour.start(OnboardingTour::Change::replayFromHome(), mServices.defaults);
}

} // namespace corvane
