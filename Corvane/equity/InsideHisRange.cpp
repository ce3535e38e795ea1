/*
 * Splits one villain's range into four bands by Hero's equity and names the hand classes that are
 * ahead of Hero. EquityInsideRange::make picks between no panel, a note and the rows. For the rows
 * it takes the band weights straight from an average, or from a Tally that the cache counts again
 * only when the request or the result changes. Tally::of filters the entries once and feeds the
 * same ones to the bands and to beatYouNow.
 */
#include "Corvane/equity/InsideHisRange.h"

#include "Corvane/app/NumberFormat.h"
#include "CorvaneCore/ranges/RangeCell.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

// Keeps a thin band visible: a share of 0.002 is drawn as 0.006, while its percent text still
// comes from the true share.
constexpr double smallestFill = 0.006;

bool kept(const VillainComboEquity& entry)
{
    return entry.weight > 0 && entry.runouts > 0;
}

// Suited and offsuit classes mirror each other across the diagonal: positions 0 and 1 give cell
// {0, 1} when suited and {1, 0} when not. A pair has equal positions and lands on the diagonal.
ClassMeta::Cell cellOf(const HandCombo& combo)
{
    const int high = gridPosition(combo.card1().rank());
    const int low = gridPosition(combo.card2().rank());
    return combo.isSuited() ? ClassMeta::Cell{high, low} : ClassMeta::Cell{low, high};
}

} // namespace

const std::array<QString, 4>& EquityInsideRange::bucketLabels()
{
    static const std::array<QString, 4> labels{u"Under 25%"_s, u"25–50%"_s, u"50–75%"_s, u"Over 75%"_s};
    return labels;
}

// Adds up the combinations per class and judges each class as a whole, so a single combination
// ahead of Hero does not list its class when the others outweigh it. A win counts two points and a
// tie one, out of two per runout: weight 1 with 10 wins and 4 ties in 40 runouts gives 24 points
// of 80, an equity of 0.30.
std::optional<EquityInsideRange::BeatYouNow> EquityInsideRange::beatYouNow(std::span<const VillainComboEquity> kept)
{
    std::array<Hand, CLASS_NB> classes{};
    std::array<bool, CLASS_NB> met{};
    for (const VillainComboEquity& entry : kept) {
        const ClassMeta::Cell cell = cellOf(entry.combo);
        const auto index = std::size_t(cell.row * GRID_SIZE + cell.col);
        Hand& hand = classes[index];
        hand.cell = cell;
        met[index] = true;
        const double w = entry.weight;
        hand.weight += w;
        hand.points += w * (2.0 * entry.wins + entry.ties);
        hand.pots += w * 2.0 * entry.runouts;
    }

    std::vector<Hand> behind;
    // Listed only when strictly below one half: 2 * 24 < 80 passes, while an exact half does not.
    for (std::size_t index = 0; index < classes.size(); ++index)
        if (met[index] && 2 * classes[index].points < classes[index].pots)
            behind.push_back(classes[index]);
    if (behind.empty())
        return std::nullopt;

    // Stable, so products that round unevenly can never upset the order's bounds.
    std::ranges::stable_sort(behind, [](const Hand& a, const Hand& b) {
        // Compares points / pots by cross-multiplying, which needs no division and holds because
        // pots are above 0 for kept entries. Equal equities go by larger weight, then by grid
        // position.
        const double lhs = a.points * b.pots;
        const double rhs = a.pots * b.points;
        if (lhs != rhs)
            return lhs < rhs;
        if (a.weight != b.weight)
            return a.weight > b.weight;
        if (a.cell.row != b.cell.row)
            return a.cell.row < b.cell.row;
        return a.cell.col < b.cell.col;
    });

    QStringList labels;
    double weight = 0;
    for (const Hand& hand : behind) {
        labels.append(ClassMeta::label(hand.cell.row, hand.cell.col));
        weight += hand.weight;
    }
    return BeatYouNow{labels.join(u" · "_s), countNoun(u"combo", weight)};
}

EquityInsideRange::Tally EquityInsideRange::Tally::of(const EquityResult& result)
{
    Tally tally;
    std::vector<VillainComboEquity> counted;
    counted.reserve(result.perCombo.size());
    for (const VillainComboEquity& entry : result.perCombo) {
        if (!kept(entry))
            continue;
        tally.bands[std::size_t(equityQuarter(entry.wins, entry.ties, entry.runouts))] += entry.weight;
        counted.push_back(entry);
    }
    tally.beatYouNow = EquityInsideRange::beatYouNow(counted);
    return tally;
}

// The request and the result are compared by value, and the empty optionals make the first call
// count. The returned reference points into the cache, so the next miss overwrites what it shows.
const EquityInsideRange::Tally& EquityInsideRange::TallyCache::tally(const EquityCalcInputs& inputs,
                                                                     const EquityResult& result)
{
    if (mInputs != inputs || mResult != result) {
        mTally = Tally::of(result);
        mInputs = inputs;
        mResult = result;
        ++mCounts;
    }
    return mTally;
}

std::optional<EquityInsideRange> EquityInsideRange::make(Headline headline,
                                                         const std::optional<EquityCalcInputs>& inputs,
                                                         const std::optional<EquityResult>& result,
                                                         const std::optional<EquityAverage>& average, TallyCache& cache)
{
    if (!inputs || !inputs->heroHand())
        return std::nullopt;
    // Tested before the result, because the headline result is empty in each-villain mode and the
    // note would otherwise never show.
    if (headline == Headline::each)
        return EquityInsideRange{
            Note{u"Pick one villain in the pop-up to see inside his range. All villains at once comes later."_s}};
    if (headline != Headline::readout || (!result && !average))
        return std::nullopt;
    if (!std::holds_alternative<EquityCalcInputs::VillainRange>(inputs->villain))
        return std::nullopt;
    if (inputs->board.empty())
        return EquityInsideRange{Note{u"Shows from the flop on."_s}};

    std::array<double, 4> bands{};
    std::optional<BeatYouNow> beat;
    // An average carries only its quarters and no per-combination list, so the classes ahead of
    // Hero stay empty.
    if (average) {
        bands = average->quarters;
    } else {
        const Tally& tally = cache.tally(*inputs, *result);
        bands = tally.bands;
        beat = tally.beatYouNow;
    }

    double total = 0;
    for (const double weight : bands)
        total += weight;
    // Guards the division below; written this way round, it also stops a total that is not a
    // number.
    if (!(total > 0))
        return std::nullopt;

    Rows rows;
    rows.rows.reserve(bands.size());
    for (int band = 3; band >= 0; --band) {
        const double weight = bands[std::size_t(band)];
        const double share = weight / total;
        rows.rows.push_back(Row{
            bucketLabels()[std::size_t(band)],
            NumberFormat::number(weight).toQString(),
            NumberFormat::percent(share * 100).toQString(),
            weight > 0 ? std::max(share, smallestFill) : 0.0,
            band > 1,
            weight == 0,
        });
    }
    rows.subtitle = u"his "_s + countNoun(u"combo", total) + u", by Hero’s equity against each"_s;
    rows.beatYouNow = std::move(beat);
    return EquityInsideRange{std::move(rows)};
}

} // namespace corvane
