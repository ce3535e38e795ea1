#include "Corvane/ranges/MatrixModel.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/ranges/SuitHelpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

MatrixModel::CellWeights weightsOf(const WeightedRange& range, int row, int col)
{
    const ClassCombos& combos = ClassMeta::cellCombos(row, col);
    MatrixModel::CellWeights cell;
    cell.comboCount = combos.size;
    if (combos.size == 0)
        return cell;
    const double first = range.weightAt(combos.index[0]);
    double sum = 0;
    for (const int index : combos) {
        const double weight = range.weightAt(index);
        cell.weightedCount += weight > 0;
        cell.uniform = cell.uniform && std::abs(weight - first) < 1e-9;
        sum += weight;
    }
    cell.mean = sum / combos.size;
    return cell;
}

// The cell's live combinations (weighted, unblocked) that pass, as one pattern.
CardPatternScan livePassing(const WeightedRange& composed, int row, int col, const ComboSet& passing,
                            CardMask blocked)
{
    CardPatternScan scan;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const double weight = composed.weightAt(index);
        if (weight > 0 && !(combo.mask() & blocked) && passing.contains(combo))
            scan.add(combo, weight);
    }
    return scan;
}

} // namespace

MatrixModel::MatrixModel(QObject* parent) : QObject(parent) {}

void MatrixModel::setWeighted(const WeightedRange& weighted)
{
    mWeighted = weighted;
    emit weightedChanged();
}

void MatrixModel::setGroups(std::vector<RangeGroup> groups)
{
    mGroups = std::move(groups);
    emit groupsChanged();
}

void MatrixModel::recompose()
{
    mComposed = RangeGroup::applySuitRules(mWeighted, mGroups);
    emit composedChanged();
    pushFrequenciesToMirror();
}

void MatrixModel::pushFrequenciesToMirror()
{
    const std::shared_ptr<HandRange> mirror = mMirror.lock();
    if (!mirror)
        return;
    std::vector<std::vector<double>> means(GRID_SIZE, std::vector<double>(GRID_SIZE));
    for (int r = 0; r < GRID_SIZE; ++r)
        for (int c = 0; c < GRID_SIZE; ++c)
            means[r][c] = cellWeights(r, c).mean;
    mirror->applyWeights(means);
}

MatrixModel::CellWeights MatrixModel::cellWeights(int row, int col) const
{
    return weightsOf(mComposed, row, col);
}

MatrixModel::CellWeights MatrixModel::cellState(int row, int col) const
{
    return weightsOf(mWeighted, row, col);
}

double MatrixModel::frequency(int row, int col, CardMask blocked) const
{
    double sum = 0;
    for (const int index : ClassMeta::cellCombos(row, col))
        if (!(HandCombo::fromIndex(index).mask() & blocked))
            sum += mComposed.weightAt(index);
    return sum;
}

MatrixModel::LiveWeight MatrixModel::liveWeight(int row, int col, const ComboSet& passing,
                                                CardMask blocked) const
{
    LiveWeight weight;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const double w = mComposed.weightAt(index);
        if (!(w > 0) || (combo.mask() & blocked))
            continue;
        weight.live += w;
        if (passing.contains(combo))
            weight.passing += w;
    }
    return weight;
}

std::optional<QString> MatrixModel::liveCombos(int row, int col, const ComboSet& passing,
                                               CardMask blocked) const
{
    const CardPatternScan scan = livePassing(mComposed, row, col, passing, blocked);
    if (scan.isEmpty())
        return std::nullopt;
    return patternLine(scan.result());
}

QString MatrixModel::cellHelp(int row, int col, const ComboSet& passing, CardMask blocked) const
{
    const LiveWeight weight = liveWeight(row, col, passing, blocked);
    const QString fraction = NumberFormat::number(weight.passing).toQString() + u'/' +
                             NumberFormat::number(weight.live).toQString();
    const CardPatternScan scan = livePassing(mComposed, row, col, passing, blocked);
    if (scan.isEmpty())
        return fraction;
    if (const auto label = patternLabel(scan.result().pattern))
        return *label + u" \u00B7 "_s + fraction;
    return fraction;
}

MatrixModel::FilterStatus MatrixModel::cellStatus(int row, int col, const ComboSet& passing,
                                                  const ComboSet& deleted, CardMask blocked) const
{
    if (cellWeights(row, col).weightedCount == 0)
        return FilterStatus::notInRange;
    const LiveWeight weight = liveWeight(row, col, passing, blocked);
    if (!(weight.live > 1e-12))
        return FilterStatus::blocked;
    if (weight.passing >= weight.live - 1e-9)
        return FilterStatus::allPass;
    if (weight.passing > 1e-9)
        return FilterStatus::partial;
    for (const int index : ClassMeta::cellCombos(row, col)) {
        const HandCombo combo = HandCombo::fromIndex(index);
        const bool live = mComposed.weightAt(index) > 0 && !(combo.mask() & blocked);
        if (live && !deleted.contains(combo))
            return FilterStatus::ghost;
    }
    return FilterStatus::deleted;
}

double MatrixModel::totalWeight() const
{
    double total = 0;
    for (const double weight : mComposed.weights())
        total += weight;
    return total;
}

double MatrixModel::averageWeight(std::span<const ClassMeta::Cell> cells) const
{
    double sum = 0;
    int count = 0;
    for (const ClassMeta::Cell& cell : cells)
        for (const int index : ClassMeta::cellCombos(cell.row, cell.col)) {
            sum += mWeighted.weightAt(index);
            ++count;
        }
    return count == 0 ? 0 : sum / count;
}

MatrixModel::ComposedCombos MatrixModel::composedCombos() const
{
    ComposedCombos result;
    result.hasGroups = !mGroups.empty();
    result.combos.reserve(std::size_t(mComposed.size()));
    mComposed.forEach(
        [&](const HandCombo& combo, double weight) { result.combos.emplace_back(combo, weight); });
    return result;
}

} // namespace corvane
