#pragma once

#include "Corvane/app/Confirmation.h"
#include "Corvane/spots/SampleSpot.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace corvane {

class CommandBus;
class ConfirmationAlert;
class FirstLaunch;
class OnboardingTour;
class Preferences;
class SpotStore;
class TabManager;

// Help ▸ Take the Tour for one window: it answers the requests that carry this window's tabs,
// and none while the first-launch sheet is up. With the sample spot in the library the tour
// starts over on Home at once; without it the window asks whether to add a fresh copy, and
// "Add Sample" stores one under the sample's own id on the next turn of the event loop, after
// the alert has gone, then starts the tour.
class OnboardingReplay final : public QObject {
    Q_OBJECT

public:
    struct Services {
        OnboardingTour& tour;
        TabManager& tabs;
        SpotStore& store;
        Preferences& defaults;
        CommandBus& bus;
        // The sheet's model; none counts as closed.
        FirstLaunch* firstLaunch = nullptr;
        // Builds the sample as the first run seeds it.
        SampleSpot::Maker makeSample;
    };

    OnboardingReplay(Services services, QWidget& presenting);
    ~OnboardingReplay() override;

    // The question shown now, while the sample spot is gone.
    const std::optional<Confirmation>& question() const { return mQuestion; }
    ConfirmationAlert& alert() const { return *mAlert; }
    // A replay request with the window's tabs.
    void requested();

private:
    void answered(const Confirmation::Answer& answer);
    void addSample();

    Services mServices;
    ConfirmationAlert* mAlert = nullptr;
    std::optional<Confirmation> mQuestion;
    bool mShown = false;
};

} // namespace corvane
