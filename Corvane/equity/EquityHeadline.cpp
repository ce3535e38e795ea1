/*
 * Builds the Equity headline from the pending request, the request behind the latest result and
 * that result. make first settles which villain is meant, because the pop-up choices, range sides,
 * shown cards and body texts depend on him. It then picks one body: waiting, a hint on what to
 * fill in, a list of villains, a refusal or a readout. Flags and choices follow the pending
 * request, while answer texts follow the request that was computed, so an older answer is not
 * described with newer inputs. The folded line is made last because it reads the finished body.
 */
#include "Corvane/equity/EquityHeadline.h"

#include "Corvane/equity/EquityCountLines.h"
#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "Corvane/equity/EquityVillainRows.h"

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace corvane {

namespace {

using Inputs = EquityCalcInputs;

// Both slots must be filled, since they are dereferenced without a test; isOnShownCards checks
// that first.
CardMask handMask(const Inputs::Hand& hand)
{
    return hand.card1->mask() | hand.card2->mask();
}

// "Hero’s range", or Hero's two cards; nothing while a card is missing.
std::optional<QString> heroSide(const Inputs& inputs)
{
    if (std::holds_alternative<Inputs::Range>(inputs.hero))
        return u"Hero’s range"_s;
    // Hero is not a range here, so the variant holds a hand and the pointer is not null.
    const Inputs::Hand& hand = *inputs.heroHand();
    if (!hand.hasBothCards())
        return std::nullopt;
    const std::array<Card, 2> cards{*hand.card1, *hand.card2};
    return equityCardsText(cards);
}

// The villain's exact hand when both its cards equal the cards he showed, in either order.
bool isOnShownCards(const Inputs& inputs, const std::vector<Card>& shown)
{
    const Inputs::Hand* hand = inputs.villainHand();
    // Masks ignore order, so king then ace matches a shown ace then king. They also hide repeats,
    // which is why the number of shown cards is tested separately.
    return hand && hand->hasBothCards() && handMask(*hand) == maskOf(shown) && shown.size() == 2;
}

QString placeWords(EquityBlocker::Place place)
{
    switch (place) {
    case EquityBlocker::Place::board: return u"on the board"_s;
    case EquityBlocker::Place::dead: return u"a dead card"_s;
    case EquityBlocker::Place::heroHand: return u"in Hero’s hand"_s;
    case EquityBlocker::Place::sameHand: return u"in this hand"_s;
    }
    return {};
}

QString foldedLineOf(const EquityHeadline::Body& body, const Inputs* resultInputs,
                     const std::optional<EquityHeadline::Villain>& villain)
{
    if (!resultInputs)
        return {};
    if (const auto* readout = std::get_if<EquityHeadline::Readout>(&body)) {
        // A readout without a matchup, such as a range request with no resolved villain, gives an
        // empty folded line rather than half a sentence.
        const auto matchup = EquityHeadline::matchup(*resultInputs, villain);
        return matchup ? readout->number + u" · "_s + *matchup + u" · "_s + readout->method : QString();
    }
    if (const auto* each = std::get_if<EquityHeadline::EachVillain>(&body))
        return heroSide(*resultInputs).value_or(QString()) + u" vs each villain alone · "_s + each->method;
    return {};
}

} // namespace

std::array<EquityBarShare, 3> equityBarShares(double win, double tie, double loss)
{
    // Negative inputs count as 0, so no share is negative and the shares add up to 1 whenever the
    // sum is above 0.
    const std::array<double, 3> values{std::max(win, 0.0), std::max(tie, 0.0), std::max(loss, 0.0)};
    const double sum = values[0] + values[1] + values[2];
    const auto& legend = EquityReadout::legend();
    std::array<EquityBarShare, 3> shares;
    // Values of 45, 5 and 50 give shares of 0.45, 0.05 and 0.5. If all three are 0, the shares are
    // 0 too and nothing is divided by 0. The outcome is taken by index, so the legend must list
    // win, tie and loss in that order.
    for (std::size_t i = 0; i < shares.size(); ++i)
        shares[i] = EquityBarShare{sum > 0 ? values[i] / sum : 0.0, legend[i].outcome};
    return shares;
}

QString equityCardText(Card card)
{
    return QString::fromStdString(card.symbolDescription());
}

QString equityCardsText(std::span<const Card> cards)
{
    QString text;
    for (Card card : cards)
        text += equityCardText(card);
    return text;
}

std::optional<EquityHeadline::Answer> EquityHeadline::Answer::of(const EquityRoundResult& result)
{
    // An average takes precedence over a single headline. It is marked as not Monte Carlo, its
    // combinations are the sum of its quarters, and it has no number of boards.
    if (const auto& average = result.average)
        return Answer{average->equity, average->win,
                      average->tie,    average->loss,
                      false,           std::accumulate(average->quarters.begin(), average->quarters.end(), 0.0),
                      std::nullopt,    average};
    if (const auto& headline = result.headline) {
        std::optional<int> boards;
        // The number of boards is read from the first combination; without combinations it stays
        // unset, and the count line then leaves it out.
        if (!headline->perCombo.empty())
            boards = headline->perCombo.front().runouts;
        return Answer{headline->equity,       headline->win,    headline->tie, headline->loss,
                      headline->isMonteCarlo, headline->combos, boards,        std::nullopt};
    }
    return std::nullopt;
}

EquityHeadline::Reading EquityHeadline::Reading::of(const EquityLiveModel& live)
{
    // The reading stores addresses inside the live model instead of copies, so it must not be used
    // after the model is gone.
    return {&live.inputs(), &live.resultInputs(), &live.result(), live.sides().selectedVillain};
}

std::optional<int> EquityHeadline::resolvedSlot(std::span<const Villain> villains, std::optional<int> selected)
{
    if (villains.empty())
        return std::nullopt;
    // A selected seat counts only while a villain sits there. With villains in seats 2 and 5 and
    // seat 3 selected, the result is 2, the first in the list.
    if (selected && std::ranges::find(villains, *selected, &Villain::slot) != villains.end())
        return selected;
    return villains.front().slot;
}

std::optional<EquityHeadline::Villain> EquityHeadline::villainAt(std::span<const Villain> villains,
                                                                 std::optional<int> slot)
{
    if (!slot)
        return std::nullopt;
    const auto found = std::ranges::find(villains, *slot, &Villain::slot);
    if (found == villains.end())
        return std::nullopt;
    return *found;
}

std::optional<QString> EquityHeadline::matchup(const EquityCalcInputs& inputs, const std::optional<Villain>& villain)
{
    const auto hero = heroSide(inputs);
    if (!hero)
        return std::nullopt;
    // A range is named by its villain's label, so it needs a resolved villain, while an exact hand
    // is named by its cards.
    if (std::holds_alternative<Inputs::VillainRange>(inputs.villain)) {
        if (!villain)
            return std::nullopt;
        return *hero + u" vs "_s + villain->label;
    }
    if (const Inputs::Hand* hand = inputs.villainHand()) {
        if (!hand->hasBothCards())
            return std::nullopt;
        const std::array<Card, 2> cards{*hand->card1, *hand->card2};
        return *hero + u" vs "_s + equityCardsText(cards);
    }
    // A request against each villain has no single matchup; foldedLineOf words that case itself.
    return std::nullopt;
}

EquityHeadline::Starting EquityHeadline::starting(const EquityBlocker& blocker, const EquityCalcInputs& inputs,
                                                  const std::optional<Villain>& resolved,
                                                  std::span<const Villain> villains)
{
    const bool each = std::holds_alternative<Inputs::Each>(inputs.villain);
    // The label or "each villain" completes the sentences about Hero's side, while the sentences
    // about the villain's own cards or range use his name.
    const QString villainWord = each ? u"each villain"_s : resolved ? resolved->label : u"Villain"_s;
    const QString villainName = resolved ? resolved->name : u"Villain"_s;

    Starting starting;
    if (const auto* used = blocker.as<EquityBlocker::CardUsedTwice>()) {
        starting.line =
            equityCardText(used->card) + u" is already "_s + placeWords(used->place) + u". Pick another card."_s;
        // A card used twice is the one case marked as an error, and the ring points at the slot to
        // change. The other cases are hints about input still to come.
        starting.isError = true;
        starting.ring = Ring{used->side, used->slot};
    } else if (const auto* empty = blocker.as<EquityBlocker::VillainRangeEmpty>()) {
        // The villain without a range may not be the selected one, so his name is looked up by the
        // blocker's seat. The resolved name is only a fallback.
        const auto villain = villainAt(villains, empty->slot);
        starting.line = u"Pick "_s + (villain ? villain->name : villainName) + u"’s range to see Hero’s equity."_s;
        starting.rangesFor = empty->slot;
    } else if (blocker.is<EquityBlocker::HeroCardsMissing>()) {
        starting.line = u"Pick Hero’s two cards to see his equity against "_s + villainWord + u"."_s;
        // Focus goes to the first empty slot: 2 if the first card is set, otherwise 1.
        if (const Inputs::Hand* hand = inputs.heroHand())
            starting.focusedSlot = hand->card1 ? 2 : 1;
    } else if (blocker.is<EquityBlocker::HeroRangeEmpty>()) {
        starting.line = u"Pick Hero’s range to see his equity against "_s + villainWord + u"."_s;
    } else if (blocker.is<EquityBlocker::NoVillain>()) {
        starting.line = u"Add a villain to see Hero’s equity."_s;
    } else if (blocker.is<EquityBlocker::VillainCardsMissing>()) {
        starting.line = u"Pick "_s + villainName + u"’s two cards to see Hero’s equity."_s;
    } else {
        // Of the current cases only BoardBlanks gets here. A new blocker case needs its own branch
        // above, or it would show this text.
        starting.line = u"Equity can average over one ? card, on the turn or the river."_s;
    }
    return starting;
}

EquityHeadline EquityHeadline::make(const EquityLiveModel& live, const QString& heroLabel,
                                    std::span<const Villain> villains, const EquityPlayedHand* playedHand)
{
    return make(Reading::of(live), heroLabel, villains, playedHand);
}

EquityHeadline EquityHeadline::make(const Reading& live, const QString& heroLabel, std::span<const Villain> villains,
                                    const EquityPlayedHand* playedHand)
{
    // Each pointer ends up null both when the reading has no address and when the optional behind
    // it is empty, so one test is enough below.
    const Inputs* pending = live.inputs && *live.inputs ? &**live.inputs : nullptr;
    const Inputs* shown = live.resultInputs && *live.resultInputs ? &**live.resultInputs : nullptr;
    const EquityRoundResult* result = live.result && *live.result ? &**live.result : nullptr;

    EquityHeadline headline;
    headline.heroIsRange = pending && std::holds_alternative<Inputs::Range>(pending->hero);
    headline.villainOnHand = pending && pending->villainHand();
    headline.eachVillain = pending && std::holds_alternative<Inputs::Each>(pending->villain);
    headline.villain = villainAt(villains, resolvedSlot(villains, live.selectedVillain));
    const auto& villain = headline.villain;

    for (const Villain& each : villains)
        headline.popUpChoices.push_back({PopUpChoice::villain(each.slot), each.label, each.slot});
    // With two villains and a range side the menu has four entries: both villains, "Each Villain"
    // and the offer to put the chosen one on a hand. Once he is on a hand, the last two disappear.
    if (villains.size() >= 2 && !headline.villainOnHand)
        headline.popUpChoices.push_back({PopUpChoice::each(), u"Each Villain"_s, std::nullopt});
    if (villain && !headline.villainOnHand && !headline.eachVillain)
        headline.popUpChoices.push_back(
            {PopUpChoice::onHand(), u"Put "_s + villain->name + u" on a Hand"_s, std::nullopt});

    if (pending && headline.heroIsRange && !headline.eachVillain) {
        const EquityRangeCounts counts = equityRangeCounts(*pending);
        headline.rangeSides =
            RangeSides{heroLabel, counts.hero, villain ? villain->label : u"Villain"_s, counts.villain};
    }

    // Points into playedHand's map without copying, so it is good only while playedHand exists.
    const std::vector<Card>* shownCards = nullptr;
    if (villain && playedHand)
        if (const auto found = playedHand->shown.find(villain->slot); found != playedHand->shown.end())
            shownCards = &found->second;
    if (shownCards && pending) {
        headline.showsHisCards = isOnShownCards(*pending, *shownCards);
        // The offer to use his shown cards is made only while he is played as a range;
        // showsHisCards tells whether he is already on them.
        if (std::holds_alternative<Inputs::VillainRange>(pending->villain))
            headline.shownOffer = ShownOffer{villain->name + u" showed"_s, *shownCards};
    }
    std::optional<QString> shownName;
    // This tests the computed request, not the pending one, because the name is added to the line
    // under the computed answer.
    if (shownCards && shown && isOnShownCards(*shown, *shownCards))
        shownName = villain->name;

    const auto answer = result ? Answer::of(*result) : std::nullopt;
    // The order of these branches decides what the user sees. A problem in the pending request
    // comes before any older answer, so its hint replaces the old number at once.
    if (!pending) {
        headline.body = Waiting{};
    } else if (const auto blocker = pending->blocker()) {
        headline.body = starting(*blocker, *pending, villain, villains);
    } else if (!shown) {
        headline.body = Waiting{};
    } else if (std::holds_alternative<Inputs::Each>(shown->villain) && result && !result->villains.empty()) {
        headline.body = equityEachVillain(result->villains, *shown, villains);
    } else if (!answer) {
        // A result without an answer is explained by the blocker of the request it was computed
        // for; if that has none, the headline waits.
        if (const auto shownBlocker = shown->blocker())
            headline.body = starting(*shownBlocker, *shown, villain, villains);
        else
            headline.body = Waiting{};
    } else if (answer->combos == 0 || answer->win + answer->tie + answer->loss == 0) {
        // With no counted combination, or with win, tie and loss all 0, a percentage would mean
        // nothing, so a refusal is shown instead.
        headline.body = Refused{u"No compatible villain hands."_s};
    } else {
        headline.body = equityReadout(*answer, *shown, villain, shownName, playedHand);
    }

    // The line is built from the computed request, like the body it shortens. Waiting, hint and
    // refusal bodies leave it empty.
    headline.foldedLine = foldedLineOf(headline.body, shown, villain);
    return headline;
}

} // namespace corvane
