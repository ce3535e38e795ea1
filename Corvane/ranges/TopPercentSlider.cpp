/*
 * Turns the slider's percent into a grid of class weights and puts it on the matrix model. A
 * changed value goes through percentChanged, which either drops it or calls apply; apply reads
 * ranking and rounding from the settings and passes the grid from weights to the model. clearRange
 * and percentChanged work together through the programmatic flag.
 */
#include "Corvane/ranges/TopPercentSlider.h"

#include "Corvane/app/AppSettings.h"
#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/HandRankingCache.h"
#include "Corvane/ranges/MatrixModel.h"
#include "CorvaneCore/preflop/HandRanking.h"

using namespace Qt::StringLiterals;

namespace corvane {

TopPercentSliderState::Slider TopPercentSliderState::slider(std::function<void(bool)> onEditingChanged) const
{
    Slider setup;
    setup.name = u"Top"_s;
    setup.valueText = NumberFormat::share(percent / 100).toQString();
    setup.widestValue = NumberFormat::share(1).toQString();
    setup.trackWidth = 110;
    setup.help = u"Select the strongest X% of hands (ranking chosen in Settings)"_s;
    setup.onEditingChanged = std::move(onEditingChanged);
    return setup;
}

void TopPercentSliderState::percentChanged(MatrixModel& model, const AppSettings& settings)
{
    if (programmatic) {
        programmatic = false;
        return;
    }
    TopPercentSelection::apply(model, percent, settings);
}

void TopPercentSliderState::editingEnded(MatrixModel& model)
{
    model.setLastCoalesceKey(std::nullopt);
}

void TopPercentSliderState::clearRange(MatrixModel& model)
{
    model.clearRange();
    // The flag goes up only when the value really moves; raised at 0 already, it would swallow the
    // user's next move.
    if (percent != 0)
        *this = {0, true};
}

std::vector<std::vector<double>> TopPercentSelection::weights(double percent, std::span<const HandClassRef> order,
                                                              bool wholeHands, const MatrixModel& model)
{
    if (!wholeHands)
        return HandRanking::topPercentWeights(percent, order);

    std::vector<std::vector<double>> grid(GRID_SIZE, std::vector<double>(GRID_SIZE, 0.0));
    // Not a number selects nothing here: it is not below 100.
    const double target = percent < 0 ? 0 : percent >= 100 ? COMBO_NB : percent / 100 * COMBO_NB;
    if (!(target > 0))
        return grid;
    double total = 0;
    for (const HandClassRef& ref : order) {
        const ClassMeta::Cell cell{ref.row, ref.col};
        double weight = model.averageWeight({&cell, 1});
        // Left at 0, an unpainted class would cost nothing and be stored as 0, so the walk would
        // pass it without selecting it.
        if (!(weight > 0))
            weight = 1;
        const double next = total + ref.comboCount() * weight;
        if (next <= target) {
            grid[ref.row][ref.col] = weight;
            total = next;
            continue;
        }
        // At 1% the target is 13.26: a third class of 6 brings 12 to 18, 4.74 over against 1.26
        // short, and stays out. At 1.2% the target is 15.912 and it joins, 2.088 against 3.912.
        if (next - target <= target - total)
            grid[ref.row][ref.col] = weight;
        break;
    }
    return grid;
}

void TopPercentSelection::apply(MatrixModel& model, double percent, const AppSettings& settings)
{
    model.applyTopPercent(
        weights(percent, HandRanking::cachedOrder(settings.handRankingMode()), settings.roundTopPercent(), model));
}

} // namespace corvane
