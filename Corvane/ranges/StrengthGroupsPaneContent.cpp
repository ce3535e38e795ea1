/*
 * Turns a strength-groups state into ready display data and maps points on the grid to cells. The
 * constructor builds one classifier and takes both the row counts, through bucketCombos(), and the
 * cell colours, through cellShares(), from it, so list and grid agree. Bucket order ties
 * everything together: groups first, the remainder last. Metrics works independently of the state
 * but yields the same row * 13 + column index that orders the cells.
 */
#include "Corvane/ranges/StrengthGroupsPaneContent.h"

#include "CorvaneCore/ranges/ClassCombos.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace corvane {

StrengthGroupsPaneContent::StrengthGroupsPaneContent(const StrengthGroupsState& state)
    : preset(state.activePreset ? StrengthGroupsState::displayLabel(*state.activePreset) : u"Custom"_s),
      yourPresets(state.userPresets), editGroups(u"Edit Groups\u2026"_s),
      line(u"Corvane\u2019s presets stay as they are: editing one makes a copy that is yours."_s)
{
    const PreflopClassifier classifier = state.classifier();
    const int bucketCount = classifier.bucketCount();
    // The bucket count includes the remainder: three groups make four buckets, and the swatches
    // run from 0 to 3 of 4.
    const std::size_t groupCount = std::size_t(bucketCount - 1);
    const std::vector<int> combos = bucketCombos(classifier);

    // The classifier keeps the first seven groups; a document without any gets the
    // classifier's own, and its row shows what the Analysis counts.
    std::vector<StrengthGroupsState::Bucket> groups;
    if (state.buckets.empty()) {
        groups.push_back({QString::fromStdString(classifier.bucketNames().front()),
                          QString::fromUtf8(PreflopClassifier::defaultPremium.data(),
                                            qsizetype(PreflopClassifier::defaultPremium.size()))});
    } else {
        // The smaller of the two counts keeps the end iterator inside the list and drops groups
        // the classifier does not count.
        groups.assign(state.buckets.begin(),
                      state.buckets.begin() + std::ptrdiff_t(std::min(groupCount, state.buckets.size())));
    }
    groups = StrengthGroupsState::exclusiveBuckets(groups);

    rows.reserve(groups.size() + 1);
    // Row i reads the count of bucket i, so the groups must stay in the classifier's order.
    for (std::size_t i = 0; i < groups.size(); ++i)
        rows.push_back({groups[i].name, combos[i], {int(i), bucketCount}, groups[i].range, false});
    rows.push_back({state.remainderName.isEmpty() ? u"Trash"_s : state.remainderName,
                    combos.back(),
                    {bucketCount - 1, bucketCount},
                    u"every other hand"_s,
                    true});

    const std::vector<std::vector<double>> shares = cellShares(classifier);
    cells.reserve(CLASS_NB);
    for (int row = 0; row < GRID_SIZE; ++row) {
        for (int col = 0; col < GRID_SIZE; ++col) {
            const std::vector<double>& share = shares[std::size_t(row * GRID_SIZE + col)];
            // The strict comparison leaves a tie with the lower bucket.
            std::size_t majority = 0;
            // The largest share wins even below one half. A suited class split 1, 1 and 2 among
            // three buckets has shares 0.25, 0.25 and 0.5 and takes bucket 2.
            for (std::size_t bucket = 1; bucket < share.size(); ++bucket)
                if (share[bucket] > share[majority])
                    majority = bucket;
            const RangeCell cell{row, col};
            cells.push_back({QString::fromStdString(cell.label()), {int(majority), bucketCount}, cell.isPair()});
        }
    }
}

std::vector<int> StrengthGroupsPaneContent::bucketCombos(const PreflopClassifier& classifier)
{
    // Each combo goes in once with weight 1, so the bucket totals are plain counts.
    std::vector<std::pair<HandCombo, double>> every;
    every.reserve(COMBO_NB);
    for (int cell = 0; cell < CLASS_NB; ++cell)
        for (const std::uint16_t combo : classCombos(cell))
            every.emplace_back(HandCombo::fromIndex(combo), 1.0);
    std::vector<int> counts;
    // Rounded rather than cut, so a total a hair below a whole number does not lose a combo.
    for (const double total : classifier.bucketTotals(every))
        counts.push_back(int(std::lround(total)));
    return counts;
}

std::vector<std::vector<double>> StrengthGroupsPaneContent::cellShares(const PreflopClassifier& classifier)
{
    std::vector<std::vector<double>> shares(CLASS_NB);
    for (int cell = 0; cell < CLASS_NB; ++cell) {
        std::vector<double>& share = shares[std::size_t(cell)];
        // Buckets that hold none of the class still get an entry of 0, so each share vector has
        // one slot per bucket.
        share.assign(std::size_t(classifier.bucketCount()), 0.0);
        const ClassCombos& combos = classCombos(cell);
        for (const std::uint16_t combo : combos)
            share[std::size_t(classifier.bucketIndex(HandCombo::fromIndex(combo)))] += 1;
        // A pair has 6 combos, a suited class 4 and an offsuit class 12; 3 of 12 become 0.25, and
        // the shares of a cell add up to 1.
        for (double& part : share)
            part /= combos.size;
    }
    return shares;
}

namespace StrengthGroupsMatrix {

double Metrics::width() const
{
    // Gaps lie just between cells, 12 for 13 columns: the editor's grid is 13 * 34 + 12 * 2 = 466
    // wide.
    return GRID_SIZE * cellWidth + (GRID_SIZE - 1) * gap;
}

double Metrics::height() const
{
    return GRID_SIZE * cellHeight + (GRID_SIZE - 1) * gap;
}

std::optional<int> Metrics::cellIndex(QPointF point) const
{
    const double strideX = cellWidth + gap;
    const double strideY = cellHeight + gap;
    // Rules out a division by zero below, and the negated form also rejects sizes that are not
    // numbers.
    if (!(strideX > 0) || !(strideY > 0))
        return std::nullopt;
    // Written so that a point that is not a number falls outside as well.
    if (!(point.x() >= 0 && point.x() < width() && point.y() >= 0 && point.y() < height()))
        return std::nullopt;
    // With the editor's strides of 36 and 32, the point (72, 33) falls in row 1, column 2, which
    // is index 15.
    const double row = std::floor(point.y() / strideY);
    const double col = std::floor(point.x() / strideX);
    // Guards against a quotient that rounds up to 13 at the far edge.
    if (row >= GRID_SIZE || col >= GRID_SIZE)
        return std::nullopt;
    return int(row) * GRID_SIZE + int(col);
}

} // namespace StrengthGroupsMatrix

} // namespace corvane
