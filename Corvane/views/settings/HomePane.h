#pragma once

#include "Corvane/views/settings/HomeTagManager.h"
#include "Corvane/views/settings/SettingsPaneContent.h"

#include <QPointer>
#include <QString>

#include <array>

namespace corvane {

class SpotStore;

// One automatic tag as the Home pane shows it, with what it means.
struct AutoTagChip {
    QString tag;
    QString help;
};

// The seven, in the order the Home pane shows them.
const std::array<AutoTagChip, 7>& autoTagChips();

// The Home pane: the automatic tags switch with the seven chips, and the tag manager, whose
// state lasts as long as the window.
class HomePane final : public SettingsPaneContent {
public:
    // Without a store the library has no spots to count or change.
    explicit HomePane(SpotStore* store);

    void fill(SettingsPaneFrame& frame, SettingsPaneContext& context) override;

    HomeTagManager::State& tagState() { return mTagState; }

private:
    QPointer<SpotStore> mStore;
    HomeTagManager::State mTagState;
};

} // namespace corvane
