#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace corvane {

class RangeModel;
class SpotModel;

// What Home asks of its owner, the main window: each entry acts on tabs and spots. Built in one
// place by the content view, so a test can call each one without a Home page.
struct HomeCallbacks {
    using Spot = std::shared_ptr<SpotModel>;

    std::function<void()> onNewSpot;
    std::function<void()> onNewHand;
    std::function<void(const Spot&)> onOpenSpot;
    std::function<void()> onImportCrange;
    std::function<void()> onManageLibrary;
    std::function<void(const std::shared_ptr<RangeModel>&)> onPickRange;
    std::function<void(const Spot&)> onOpenSpotNewTab;
    // False, with a beep and nothing renamed, when the name is refused.
    std::function<bool(const Spot&, const QString&)> onCommitRename;
    std::function<void(const Spot&)> onDuplicateSpot;
    // Both ask first; the answer deletes as onDeleteSpotConfirmed does.
    std::function<void(const Spot&)> onDeleteSpot;
    std::function<void(const std::vector<Spot>&)> onDeleteSpots;
    // Deletes at once: the page has asked already.
    std::function<void(const Spot&)> onDeleteSpotConfirmed;
};

} // namespace corvane
