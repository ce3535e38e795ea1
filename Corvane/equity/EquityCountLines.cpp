/*
 * Turns an answer and the request it belongs to into the counts and sentences of the readout.
 * countedWeight does the counting: it sums the weights of live combinations, scaled by the chance
 * that Unknown cards miss them. heroHandCounts and equityRangeCounts call it with different
 * blocked or reserved cards, and equityCountLine words the result by the kind of each side.
 * equityReadout joins that line with the percentages, the bar and the price. Counts are taken from
 * the request and percentages from the answer, so the two must be passed as a pair.
 */
#include "Corvane/equity/EquityCountLines.h"

#include "Corvane/app/NumberFormat.h"
#include "Corvane/equity/EquityLines.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "CorvaneCore/board/BlankFill.h"
#include "CorvaneCore/equity/EquityHeroVsRange.h"
#include "CorvaneCore/equity/EquityRangeVsRange.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Inputs = EquityCalcInputs;

CardMask knownBoardCards(std::span<const std::optional<Card>> board)
{
    CardMask known = 0;
    for (const auto& card : board)
        if (card)
            known |= card->mask();
    return known;
}

NumberFormat::EquityMethod methodOf(bool isEstimate)
{
    return isEstimate ? NumberFormat::EquityMethod::estimate : NumberFormat::EquityMethod::exact;
}

QString oneDecimal(double value)
{
    return NumberFormat::number(value).toQString();
}

QString grouped(std::int64_t value)
{
    return NumberFormat::grouped(value).toQString();
}

// ", averaged over 47 turns"; empty without an average.
QString averageRemark(const EquityHeadline::Answer& answer)
{
    if (!answer.average)
        return {};
    const auto noun = answer.average->street == NextCard::Street::river ? u"river"_s : u"turn"_s;
    return u", averaged over "_s + pluralized(noun, answer.average->cards);
}

// The caller passes known plus Unknown positions, so three known cards and one Unknown read as "on
// the turn".
QString streetWords(std::size_t boardSlots)
{
    switch (boardSlots) {
    case 0: return u"before the flop"_s;
    case 3: return u"on the flop"_s;
    case 4: return u"on the turn"_s;
    default: return u"on the river"_s;
    }
}

// Takes known cards only, unlike streetWords. A count that matches no street, such as 1 or 2,
// gives nothing, and the readout then gets no price.
std::optional<HHStreet> streetOfBoard(std::size_t knownCards)
{
    switch (knownCards) {
    case 0: return HHStreet::preflop;
    case 3: return HHStreet::flop;
    case 4: return HHStreet::turn;
    case 5: return HHStreet::river;
    default: return std::nullopt;
    }
}

// Hero's hand against a villain range: how many of his combinations stay once Hero's cards are
// out, and the sentence that explains a difference, which names Hero's cards in his slots' order.
EquityCountLine handAgainstRange(const EquityHeadline::Answer& answer, const Inputs& request,
                                 const Inputs::VillainRange& range, const Inputs::Hand& heroSlots, const QString& name)
{
    // combo() is dereferenced without a test, so both of Hero's slots must be filled;
    // equityCountLine calls this only then.
    const HeroHandCounts counts = heroHandCounts(range.feed.entries(), request, *heroSlots.combo());
    const QString after = oneDecimal(counts.after);
    const QString owned = countNoun(u"combo", counts.before);
    const QString owner = name + u"’s "_s + owned;

    EquityCountLine result;
    // With an average the line says "his" instead of the name, as in "vs 9 of his 12 combos,
    // averaged over 47 turns".
    const QString remark = averageRemark(answer);
    if (!remark.isEmpty())
        result.line = u"vs "_s + after + u" of his "_s + owned + remark;
    else
        result.line = u"vs "_s + after + u" of "_s + owner;
    if (answer.isMonteCarlo)
        result.line += u" · estimate · "_s + grouped(equityEstimateRuns(request)) + u" runs"_s;

    // The printed text is compared, not the double. A difference that prints as 0 gets no
    // explanation, and the singular wording is used exactly when the reader sees "1".
    const QString removed = oneDecimal(counts.before - counts.after);
    if (removed != u"0"_s) {
        const bool one = removed == u"1"_s;
        result.info = removed + u" of "_s + owner + (one ? u" holds"_s : u" hold"_s) + u" your "_s +
                      equityCardText(*heroSlots.card1) + u" or "_s + equityCardText(*heroSlots.card2) +
                      u". He can’t have "_s + (one ? u"it"_s : u"those"_s) + u" here, so Equity counts "_s + after +
                      u"."_s;
    }
    return result;
}

} // namespace

double countedWeight(std::span<const WeightedCombination> combinations, std::span<const std::optional<Card>> board,
                     CardMask dead, CardMask blockers, CardMask reserved)
{
    const CardMask known = knownBoardCards(board) | dead | blockers;
    const auto unknowns = std::count_if(board.begin(), board.end(), [](const auto& card) { return !card; });
    double total = 0;
    // On a board without Unknown positions the result is the plain sum of unblocked weights, and
    // reserved cards play no part.
    if (unknowns == 0) {
        for (const auto& [combo, weight] : combinations)
            if ((combo.mask() & known) == 0)
                total += weight;
        return total;
    }

    // The pool holds the cards an Unknown position can still receive. Blocked and reserved cards
    // both leave it, but only blocked ones are part of known and so rule combinations out.
    const CardMask pool = maskOf(BlankFill::unseen(board, dead)) & ~blockers & ~reserved;
    const int g = popCount(pool);
    for (const auto& [combo, weight] : combinations) {
        if (!(weight > 0) || (combo.mask() & known) != 0)
            continue;
        // The Unknown cards are drawn from the pool without this combination's own cards.
        const int m = g - popCount(combo.mask() & pool);
        double factor = 1;
        // The factor is the chance that none of the drawn cards belongs to the combination. With a
        // pool of 47 cards and both combination cards in it, m is 45: one Unknown card gives
        // 45/47, about 0.957, and two give 45/47 times 44/46. The limits keep the factor from
        // going negative and the divisor from reaching 0 when the pool is small.
        for (int i = 0; i < unknowns; ++i)
            factor *= double(std::max(m - i, 0)) / double(std::max(g - i, 1));
        total += weight * factor;
    }
    return total;
}

CardMask singleLiveComboCards(std::span<const WeightedCombination> range, std::span<const std::optional<Card>> board,
                              CardMask dead)
{
    const CardMask known = knownBoardCards(board) | dead;
    std::optional<CardMask> live;
    for (const auto& [combo, weight] : range) {
        if (!(weight > 0) || (combo.mask() & known) != 0)
            continue;
        // A second live entry settles it: the result is 0, the same as for a range with no live
        // entry, so callers can't tell the two apart and block nothing in either case.
        if (live)
            return 0;
        live = combo.mask();
    }
    return live.value_or(0);
}

std::vector<WeightedCombination> villainCountCombinations(const EquityCalcInputs::VillainSide& side)
{
    if (const auto* range = std::get_if<Inputs::VillainRange>(&side))
        return {range->feed.entries().begin(), range->feed.entries().end()};
    // A hand with an empty slot has no combination and falls through to the empty list, as does
    // the side that holds each villain.
    if (const auto* hand = std::get_if<Inputs::Hand>(&side))
        if (const auto combo = hand->combo())
            return {{*combo, 1.0}};
    return {};
}

HeroHandCounts heroHandCounts(std::span<const WeightedCombination> villain, const EquityCalcInputs& request,
                              HandCombo hero)
{
    const auto board = request.boardWithBlanks();
    // Hero's cards leave the pool in both calls, first as reserved and then as blockers, so the
    // draw chances are equal and the difference comes only from combinations that hold a Hero
    // card. On a full board, 12 live combinations of weight 1, 3 of them with a Hero card, give 12
    // before and 9 after.
    return {countedWeight(villain, board, request.dead, 0, hero.mask()),
            countedWeight(villain, board, request.dead, hero.mask(), 0)};
}

EquityRangeCounts equityRangeCounts(const EquityCalcInputs& request)
{
    const auto board = request.boardWithBlanks();
    std::span<const WeightedCombination> hero;
    // When Hero is an exact hand the span stays empty, so his count is 0 and no villain
    // combination is blocked.
    if (const auto* range = std::get_if<Inputs::Range>(&request.hero))
        hero = range->weights.entries();
    // If Hero's range has come down to one live combination, its two cards are known and can't be
    // in the villain's hand as well. With several left the mask is 0.
    const CardMask heroCards = singleLiveComboCards(hero, board, request.dead);
    const auto villain = villainCountCombinations(request.villain);
    return {countNoun(u"combo", countedWeight(hero, board, request.dead, 0, 0)),
            countNoun(u"combo", countedWeight(villain, board, request.dead, heroCards, 0))};
}

int equityEstimateRuns(const EquityCalcInputs& request)
{
    return std::holds_alternative<Inputs::Range>(request.hero) ? RANGE_VS_RANGE_SAMPLES : HERO_VS_RANGE_SAMPLES;
}

EquityCountLine equityCountLine(const EquityHeadline::Answer& answer, const EquityCalcInputs& request,
                                const std::optional<EquityHeadline::Villain>& villain)
{
    const QString name = villain ? villain->name : u"Villain"_s;
    const Inputs::Hand* heroHand = request.heroHand();
    const auto hero = heroHand ? heroHand->combo() : std::nullopt;

    // A complete Hero hand against a range gets the before and after counts. Two complete hands
    // get the villain's cards, and whatever is left gets the line about both ranges.
    if (hero) {
        if (const auto* range = std::get_if<Inputs::VillainRange>(&request.villain))
            return handAgainstRange(answer, request, *range, *heroHand, name);
    }
    if (heroHand) {
        if (const Inputs::Hand* hand = request.villainHand(); hand && hand->hasBothCards()) {
            const std::array<Card, 2> cards{*hand->card1, *hand->card2};
            EquityCountLine result{u"vs "_s + equityCardsText(cards), std::nullopt};
            // The number of boards is added only before the flop, for an exact answer that carries
            // it. An averaged answer carries none and gets its own remark below.
            if (request.board.empty() && !answer.isMonteCarlo && answer.boards)
                result.line += u" · every board counted, "_s + grouped(*answer.boards);
            result.line += averageRemark(answer);
            return result;
        }
    }

    const QString method =
        answer.isMonteCarlo ? u"estimate · "_s + grouped(equityEstimateRuns(request)) + u" runs"_s : u"exact"_s;
    return {method + u", both ranges counted "_s + streetWords(request.board.size() + request.blanks.size()),
            std::nullopt};
}

EquityHeadline::Readout equityReadout(const EquityHeadline::Answer& answer, const EquityCalcInputs& request,
                                      const std::optional<EquityHeadline::Villain>& villain,
                                      const std::optional<QString>& shownName, const EquityPlayedHand* playedHand)
{
    // The same method formats the headline number and the three parts, so estimates and exact
    // answers each keep one style throughout.
    const auto method = methodOf(answer.isMonteCarlo);
    EquityHeadline::Readout readout;
    readout.number = NumberFormat::percent(answer.equity, method).toQString();
    readout.method = answer.isMonteCarlo ? u"estimate"_s : u"exact"_s;
    readout.caption = u"Hero’s equity · "_s + readout.method;
    const auto texts = NumberFormat::equityLine(answer.win, answer.tie, answer.loss, method);
    readout.parts = EquityReadout::parts({texts[0].toQString(), texts[1].toQString(), texts[2].toQString()});
    readout.barShares = equityBarShares(answer.win, answer.tie, answer.loss);

    EquityCountLine count = equityCountLine(answer, request, villain);
    readout.countLine = std::move(count.line);
    readout.countInfo = std::move(count.info);
    if (shownName && request.heroHand())
        readout.countLine += u", the cards "_s + *shownName + u" showed"_s;

    if (playedHand) {
        // The price is looked up by the street of the known board. Without an entry for that
        // street the readout keeps its default price.
        if (const auto street = streetOfBoard(request.board.size())) {
            if (const auto price = playedHand->prices.find(*street); price != playedHand->prices.end())
                readout.price = priceLines(price->second, readout.number, answer.equity);
        }
    }
    return readout;
}

} // namespace corvane
