#pragma once

#include "Corvane/analysis/BlockVisibility.h"
#include "Corvane/app/AppSettings.h"
#include "Corvane/app/CommandBus.h"
#include "Corvane/components/design/Theme.h"
#include "Corvane/onboarding/OnboardingTour.h"
#include "Corvane/platform/FileChooser.h"
#include "Corvane/spots/TabManager.h"
#include "Corvane/views/main/WorkspaceView.h"
#include "CorvaneCore/base/Executor.h"
#include "CorvaneCore/ranges/WeightedRange.h"
#include "CorvanePersistence/library/SpotModel.h"
#include "tests/Corvane/spots/PipelineTestSupport.h"
#include "tests/Corvane/spots/SpotStoreTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QWidget;

namespace corvane {

class BoardSelectorView;
class CardSlotChip;
class SpotSession;
class SpotStore;

namespace workspaceviewtest {

// What reached the pipeline: an analysis asked for, a recompute run, the live equity given the
// spot's inputs, the spot marked for writing.
struct Calls {
    bool analyzed = false;
    bool recomputed = false;
    bool fed = false;
    bool edited = false;

    bool operator==(const Calls&) const = default;
};

void PrintTo(const Calls& calls, std::ostream* out);

// The combinations, each at full weight.
WeightedRange rangeOf(std::initializer_list<const char*> combos);

// File dialogs that answer at once with the path the test set (none: the user cancelled), and
// note which page opened them for what.
class AnsweringChooser final : public FileChooser {
public:
    void choose(QWidget& window, const FileChoice& choice, Chosen chosen) override;

    std::vector<WorkspaceView*> saves;
    std::vector<WorkspaceView*> opens;
    std::vector<FileChoice> choices;
    QString answer;
};

// Spots in tabs of one tab manager over a library of the test's own, each shown on a page
// whose analysis waits until the test lets it go and whose working save never writes.
class WorkspaceViewTest : public spotstoretest::SpotStoreTest {
protected:
    WorkspaceViewTest();

    // A draft with the Hero and villains 1 and 2, each holding a range, on the given board, with
    // the seat selected.
    SpotSession& newSpot(const std::vector<std::string>& board = {}, int selected = 0);

    WorkspaceView::Services services() { return services(executor); }
    // The services with the pipeline's and the range field's work run by the executor given.
    WorkspaceView::Services services(Executor& runs);
    // The services with an analysis that runs.
    WorkspaceView::Services analyzingServices();

    // The sample spot stored in the library, as a first launch stores it.
    bool seedSample();
    // The sample spot, unstored, as the tab in front.
    std::unique_ptr<SpotSession> sampleInFront();
    // A stored spot "River" with the hand of Bob in the BB against Cy on the BTN, open in a tab of
    // its own in front.
    SpotSession& openHeadsUpHand();

    // The page of the spot, shown at a size of its own.
    std::unique_ptr<WorkspaceView> show(SpotSession& spot);

    // The spot's page with a live analysis in the window, at a workspace scale and the size
    // 1240 x 760 scaled.
    WorkspaceView* pageAtScale(QWidget& window, SpotSession& spot, double scale);

    // Runs the action and reports what reached the spot's pipeline.
    Calls callsOf(WorkspaceView& view, const std::function<void()>& action);

    void post(Command command);

    InlineExecutor executor;
    test::FakeWait wait;
    test::FakeWait saveWait;
    test::FakeCompute compute;
    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> defaults = file.open();
    AppSettings settings{*defaults, AppSettings::AppearanceSetter{}};
    BlockVisibility blocks{*defaults};
    Theme theme{ThemeMode::light};
    CommandBus bus;
    OnboardingTour tour;
    std::unique_ptr<TabManager> tabs =
        std::make_unique<TabManager>(*defaults, executor, EquityLiveModel::Compute{}, AnalyticsRecorder{});
    AnsweringChooser dialogs;
    std::vector<WorkspaceView*>& exported = dialogs.saves;
    std::vector<WorkspaceView*>& imported = dialogs.opens;
};

// The Board row's editor while its card is open.
BoardSelectorView& boardEditorOf(const WorkspaceView& view);

// Clicks a chip of the Board row and lets its popover place its card.
void clickBoardChip(CardSlotChip& chip);

// A played hand to the river on Ah Kd Qs Jc Th with the Hero in the BB against Cy on the BTN
// and Di in the CO, its cursor on the flop, in a tab of its own in front.
SpotSession& openPlayedHand(TabManager& tabs, SpotStore& store, SpotModel& stored);

} // namespace workspaceviewtest

} // namespace corvane
