#pragma once

#include "Corvane/home/HomeTour.h"
#include "CorvaneCore/base/Uuid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

class Preferences;

// The guided tour over the sample spot, as the main window and the workspace see it: its
// phase, whether its coach mark shows, the step it shows and the change it has pending. The
// tour's own steps and transitions are not here yet: started, it waits on its Home step, and
// only a dismissal moves it, to its end.
class OnboardingTour final : public HomeTour {
    Q_OBJECT

public:
    enum class Phase : std::uint8_t { home, sample, guided };
    enum class Change : std::uint8_t { sheetClosed, replay, dismiss };
    enum class Target : std::uint8_t { heroChip, villainOneChip, ranges, grid, board, analysis, equity, viewport };

    struct Step {
        Target target = Target::viewport;

        bool operator==(const Step&) const = default;
    };

    // A fresh tour: no phase, nothing shown, nothing pending.
    explicit OnboardingTour(QObject* parent = nullptr);

    const std::optional<Phase>& phase() const { return mPhase; }
    bool isRunning() const { return mPhase.has_value(); }
    bool revealed() const { return mRevealed; }
    const std::optional<Step>& currentStep() const { return mStep; }
    const std::optional<Change>& transition() const { return mTransition; }
    // The tab the tour runs in; none before it reaches the sample spot.
    const std::optional<Uuid>& tab() const { return mTab; }

    // Starts afresh on the Home step with the change queued.
    void start(Change change, Preferences& defaults);
    // Queues a change; a dismissal ends the tour at once.
    void setTransition(std::optional<Change> change);
    // Puts the tour on a phase and step in a tab, shown or not.
    void show(Phase phase, std::optional<Step> step, std::optional<Uuid> tab, bool revealed);

    // The sample phase runs in this tab.
    bool isRunningSample(const std::optional<Uuid>& tab) const;
    // How long a switch to the tab crossfades; none switches at once.
    std::optional<double> crossfadeDuration(const std::optional<Uuid>& tab) const;
    // The running tour lives in this tab.
    bool ownsTab(const std::optional<Uuid>& tab) const;
    void selectedTabChanged(const std::optional<Uuid>& tab);
    // Given the open tabs' ids: the tour ends when its tab is no longer among them.
    void tabsChanged(const std::vector<Uuid>& open);

    // Ends the tour: no phase, nothing shown or pending.
    void end();

    // The sample spot while the pending change is the replay from Home on the Home step.
    std::optional<Uuid> replaySampleSpotID() const override;
    bool isSampleCardTarget(const Uuid& spotID, bool enabled, bool excluded) const override;

signals:
    void changed();

private:
    std::optional<Phase> mPhase;
    bool mRevealed = false;
    std::optional<Step> mStep;
    std::optional<Change> mTransition;
    std::optional<Uuid> mTab;
    std::optional<Uuid> mReplay;
};

} // namespace corvane
