/*
 * Turns the per-villain answers of a round into display rows. equityEachVillain reads each answer
 * through valuesOf, drops those that counted nothing, matches the rest to the request's opponents
 * by slot and has equityRowCount word the combination count from that opponent's feed. The method
 * word and the caption are set once for the whole body, after the last row.
 */
#include "Corvane/equity/EquityVillainRows.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/equity/EquityCountLines.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Inputs = EquityCalcInputs;

struct RowValues {
    double equity = 0;
    double win = 0;
    double tie = 0;
    double loss = 0;
    bool isEstimate = false;
    double weight = 0;
};

// An average is taken before a result when both are set. It has no combination count of its own,
// so the sum of its four quarters serves as the weight, and it is labelled exact.
std::optional<RowValues> valuesOf(const EquityRoundResult::VillainResult& entry)
{
    if (const auto& average = entry.average)
        return RowValues{average->equity, average->win,
                         average->tie,    average->loss,
                         false,           std::accumulate(average->quarters.begin(), average->quarters.end(), 0.0)};
    if (const auto& result = entry.result)
        return RowValues{result->equity, result->win, result->tie, result->loss, result->isMonteCarlo, result->combos};
    return std::nullopt;
}

} // namespace

QString equityRowCount(std::span<const WeightedCombination> opponent, const EquityCalcInputs& request)
{
    if (const auto* range = std::get_if<Inputs::Range>(&request.hero)) {
        const auto board = request.boardWithBlanks();
        const CardMask hero = singleLiveComboCards(range->weights.entries(), board, request.dead);
        return countNoun(u"combo", countedWeight(opponent, board, request.dead, hero, 0));
    }
    // A hand that yields no combo falls through to the zero count below.
    if (const Inputs::Hand* hand = request.heroHand(); const auto hero = hand->combo()) {
        const HeroHandCounts counts = heroHandCounts(opponent, request, *hero);
        return NumberFormat::number(counts.after).toQString() + u" of "_s + countNoun(u"combo", counts.before);
    }
    return countNoun(u"combo", 0);
}

EquityHeadline::EachVillain equityEachVillain(std::span<const EquityRoundResult::VillainResult> results,
                                              const EquityCalcInputs& request,
                                              std::span<const EquityHeadline::Villain> villains)
{
    EquityHeadline::EachVillain body;
    const auto* each = std::get_if<Inputs::Each>(&request.villain);
    if (!each)
        return body;

    bool lastIsEstimate = false;
    for (const auto& entry : results) {
        const auto values = valuesOf(entry);
        // For a plain result this is the same test as isUsable, since the weight is then its
        // combos.
        if (!values || values->weight == 0 || values->win + values->tie + values->loss == 0)
            continue;
        // Matched by slot, not by position, so the row's count comes from the right feed.
        const auto opponent = std::ranges::find(each->opponents, entry.slot, &Inputs::Opponent::slot);
        if (opponent == each->opponents.end())
            continue;

        // A slot that the villain list lacks still gets a label, such as "Villain 2".
        const auto villain = EquityHeadline::villainAt(villains, entry.slot);
        const auto method =
            values->isEstimate ? NumberFormat::EquityMethod::estimate : NumberFormat::EquityMethod::exact;
        const auto texts = NumberFormat::equityLine(values->win, values->tie, values->loss, method);
        body.rows.push_back(EquityHeadline::VillainRow{
            entry.slot,
            villain ? villain->label : u"Villain "_s + NumberFormat::grouped(entry.slot).toQString(),
            equityRowCount(opponent->feed.entries(), request),
            NumberFormat::percent(values->equity, method).toQString(),
            EquityReadout::parts({texts[0].toQString(), texts[1].toQString(), texts[2].toQString()}),
            equityBarShares(values->win, values->tie, values->loss),
        });
        // The last row kept decides the body's method word; without rows it stays "exact".
        lastIsEstimate = values->isEstimate;
    }
    body.method = lastIsEstimate ? u"estimate"_s : u"exact"_s;
    body.caption = u"Hero’s equity against each villain alone · "_s + body.method;
    return body;
}

} // namespace corvane
