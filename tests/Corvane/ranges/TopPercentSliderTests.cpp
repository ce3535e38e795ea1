#include "Corvane/app/AppSettings.h"
#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/TopPercentSlider.h"
#include "CorvaneCore/preflop/HandRanking.h"
#include "tests/Corvane/ranges/MatrixModelTestSupport.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"
#include "tests/Corvane/support/PreferencesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

class TopPercentSlider : public EditingTest {
protected:
    TopPercentSlider() { settings.setRoundTopPercent(false); }

    // The card's binding: the slider writes percent, the change is observed after it.
    void move(double percent)
    {
        state.percent = percent;
        state.percentChanged(model, settings);
    }

    preferencestest::PreferencesFile file;
    std::unique_ptr<Preferences> preferences = file.open();
    AppSettings settings{*preferences, [](std::optional<AppSettings::Appearance>) {}};
    TopPercentSliderState state;
};

// The order of the given classes, strongest first, as grid cells.
std::vector<HandClassRef> orderOf(std::initializer_list<int> cells)
{
    std::vector<HandClassRef> order;
    for (const int cell : cells)
        order.push_back({cell / 13, cell % 13});
    return order;
}

// The percent whose share of 1326 combinations is the target.
double percentOf(double combos)
{
    return combos / 1326 * 100;
}

} // namespace

TEST_F(TopPercentSlider, TheSliderSetup)
{
    state.percent = 25;
    bool began = false;
    const TopPercentSliderState::Slider slider = state.slider([&](bool starts) { began = starts; });
    EXPECT_EQ(slider.lower, 0.0);
    EXPECT_EQ(slider.upper, 100.0);
    EXPECT_EQ(slider.name, u"Top"_s);
    EXPECT_TRUE(slider.showsName);
    EXPECT_EQ(slider.valueText, u"25%"_s);
    EXPECT_EQ(slider.widestValue, u"100%"_s);
    EXPECT_EQ(slider.size, TopPercentSliderState::Slider::Size::small);
    EXPECT_EQ(slider.trackWidth, 110.0);
    EXPECT_TRUE(slider.isEnabled);
    EXPECT_EQ(slider.whyDisabled, std::nullopt);
    EXPECT_EQ(slider.help, u"Select the strongest X% of hands (ranking chosen in Settings)"_s);
    slider.onEditingChanged(true);
    EXPECT_TRUE(began);
    EXPECT_EQ(TopPercentSliderState{}.slider({}).valueText, u"0%"_s);
}

TEST_F(TopPercentSlider, OneDragIsOneStepAndTheNextDragAnother)
{
    for (const double percent : {10.0, 20.0, 30.0})
        move(percent);
    TopPercentSliderState::editingEnded(model);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(undo.undoActionName(), u"Top %"_s);
    EXPECT_NEAR(model.totalWeight(), 0.3 * 1326, 0.5);

    move(40);
    move(50);
    TopPercentSliderState::editingEnded(model);
    EXPECT_EQ(steps(), 2);
    undo.undo();
    EXPECT_NEAR(model.totalWeight(), 0.3 * 1326, 0.5);
}

TEST_F(TopPercentSlider, ClearingReturnsTheSliderToZeroWithoutATopStep)
{
    move(25);
    TopPercentSliderState::editingEnded(model);
    state.clearRange(model);
    EXPECT_EQ(state, (TopPercentSliderState{0, true}));
    // The binding's change arrives, and is not applied.
    state.percentChanged(model, settings);
    EXPECT_FALSE(state.programmatic);
    EXPECT_TRUE(model.weighted().isEmpty());
    EXPECT_EQ(steps(), 2);
    EXPECT_EQ(undo.undoActionName(), u"Clear Range"_s);

    // Already at 0: the state stays as it was.
    state.clearRange(model);
    EXPECT_EQ(state, (TopPercentSliderState{0, false}));
}

TEST_F(TopPercentSlider, TheRankingAndRoundingChosenInSettings)
{
    settings.setHandRankingMode(HandRankingMode::equityVsRandom);
    const std::vector<HandClassRef>& order = HandRanking::cachedOrder(HandRankingMode::equityVsRandom);
    ASSERT_EQ(orderOf({0, 14, 28}), std::vector<HandClassRef>(order.begin(), order.begin() + 3));
    // 1 % is 13.26 combinations: the engine takes 13, one of them from the third class.
    move(1);
    EXPECT_EQ(model.totalWeight(), 13.0);
    EXPECT_EQ(model.cellState(2, 2).weightedCount, 6);

    // Whole hands, from the empty range: QQ would overshoot by 4.74 against a shortfall of 1.26,
    // so it stays out.
    undo.undo();
    settings.setRoundTopPercent(true);
    move(1);
    EXPECT_EQ(model.totalWeight(), 12.0);
    EXPECT_EQ(weightOf(AA), 1.0);
    EXPECT_EQ(weightOf(28), 0.0);
}

TEST(TopPercentSelection, WholeHandsTakeTheNearerCount)
{
    MatrixModel model;
    struct Case {
        double percent;
        std::vector<int> taken;
    };
    // AA (6) then AKs (4): a target of 10 takes both, 7.9 only the pair.
    const std::vector<HandClassRef> order = orderOf({AA, AKs, AKo});
    const std::vector<Case> cases{
        {percentOf(10), {AA, AKs}},
        {percentOf(7.9), {AA}},
        {percentOf(5), {AA}},
        {percentOf(2.9), {}},
        {0, {}},
        {-3, {}},
        {100, {AA, AKs, AKo}},
        {250, {AA, AKs, AKo}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        const auto grid = TopPercentSelection::weights(c.percent, order, true, model);
        for (const int cell : {AA, AKs, AKo}) {
            const bool taken = std::find(c.taken.begin(), c.taken.end(), cell) != c.taken.end();
            EXPECT_EQ(grid[std::size_t(cell / 13)][std::size_t(cell % 13)], taken ? 1.0 : 0.0);
        }
    }
}

TEST(TopPercentSelection, WholeHandsCountEachClassAtItsPaintedWeight)
{
    MatrixModel model;
    WeightedRange range;
    for (const int index : ClassMeta::cellCombos(AKo))
        range.setAt(index, 0.5);
    model.setWeighted(range);
    // 55 offsuit classes make 660 combinations; 50 % (663) then ties with a pair (666) and takes it.
    std::vector<HandClassRef> order;
    for (int row = 1; row < 13 && order.size() < 55; ++row)
        for (int col = 0; col < row && order.size() < 55; ++col)
            order.push_back({row, col});
    order.front() = {12, 11}; // 32o in place of AKo, which joins after the pair at half weight
    order.push_back({0, 0});
    order.push_back({1, 0});
    auto grid = TopPercentSelection::weights(50, order, true, model);
    EXPECT_EQ(grid[0][0], 1.0);
    EXPECT_EQ(grid[1][0], 0.0);

    // At 50.5 % (669.63) AKo counts 6 of its 12 combinations and keeps its weight of 0.5.
    grid = TopPercentSelection::weights(50.5, order, true, model);
    EXPECT_EQ(grid[1][0], 0.5);
}
