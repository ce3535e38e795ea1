#include "Corvane/views/main/RangeLibraryLoad.h"

#include "Corvane/ranges/MatrixModel.h"
#include "Corvane/ranges/RangeLibrary.h"
#include "Corvane/spots/SpotSession.h"
#include "Corvane/spots/SpotStore.h"
#include "Corvane/spots/TabManager.h"
#include "CorvaneCore/preflop/RangeStore.h"
#include "CorvanePersistence/library/RangeConversions.h"
#include "CorvanePersistence/library/RangeModel.h"

#include <algorithm>
#include <optional>

namespace corvane {

namespace {

std::optional<SpotSession::ModelOperation> loadOperation(const RangeLibrary& library,
                                                         const QuickSwitcherAction& action)
{
    switch (action.kind) {
    case QuickSwitcherAction::Kind::loadRange: {
        const auto& ranges = library.savedRanges();
        const auto found = std::find_if(ranges.begin(), ranges.end(),
                                        [&](const auto& range) { return range->id() == action.id; });
        if (found == ranges.end())
            return std::nullopt;
        return [range = RangeConversions::weightedRange((*found)->comboWeights())](MatrixModel& model) { model.applyRange(range); };
    }
    case QuickSwitcherAction::Kind::loadPreset: {
        const std::string name = action.text.toStdString();
        for (const auto& presets : {RangeStore::openRaises(), RangeStore::defenseRanges()})
            for (const SavedRange& preset : presets)
                if (preset.name == name)
                    return [weights = preset.weights](MatrixModel& model) { model.applyTopPercent(weights); };
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

void loadRangeLibraryChoice(TabManager& tabs, const RangeLibrary& library, const QuickSwitcherAction& action)
{
    const auto operation = loadOperation(library, action);
    if (!operation)
        return;
    if (SpotSession* front = tabs.activeSession()) {
        front->activateCast(front->activeCast(), *operation);
        return;
    }
    tabs.newSpot(std::nullopt).activateCast(0, *operation);
}

} // namespace corvane
