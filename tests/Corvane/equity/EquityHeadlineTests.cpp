/*
 * Pins what Headline::make derives from a request, the last answer, the selected slot and the list
 * of villains: the pop-up choices, the body and the one-line folded summary. Most tests fill a
 * Live, call make, change one field and call again, since each call reads the state anew. The body
 * is a variant: a blocker in the pending request wins over an older answer, an answer with
 * something to show comes next, and waiting is what remains. Other tests call the static pieces,
 * such as starting, matchup and Answer::of, directly with hand-built values.
 */
#include "Corvane/equity/EquityHeadline.h"
#include "Corvane/equity/EquityPlayedHand.h"
#include "tests/Corvane/equity/EquityTextTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;
using Inputs = EquityCalcInputs;
using Headline = EquityHeadline;

namespace {

// The live model's published state, held by the test.
struct Live {
    // The request now wanted and the request that result answers are kept apart, so a test can put
    // a new request over an old answer.
    std::optional<Inputs> inputs;
    std::optional<Inputs> resultInputs;
    std::optional<EquityRoundResult> result;
    // A slot number, not an index into the villains; slots count from 1.
    std::optional<int> selected;

    Headline make(const std::vector<Headline::Villain>& villains, const EquityPlayedHand* played = nullptr) const
    {
        // Reading is given the addresses of the three optionals, so they must stay alive for the
        // call, and an empty optional is passed as such and not as a null pointer.
        return Headline::make(Headline::Reading{&inputs, &resultInputs, &result, selected}, u"Hero"_s, villains,
                              played);
    }

    // The request both pending and answered.
    void answered(const Inputs& request, EquityRoundResult round)
    {
        // Both copies come from the same request, which makes the answer current. A test that
        // wants a stale answer changes inputs afterwards and leaves resultInputs alone.
        inputs = request;
        resultInputs = request;
        result = std::move(round);
    }
};

Inputs handAgainst(int slot, ComboWeights feed)
{
    // The A♠ in Hero's hand matters to the counts below: of the six pairs of aces a villain may
    // hold, the three with the A♠ are impossible. The flop repeats none of Hero's cards, so the
    // request can run as it stands.
    Inputs inputs;
    inputs.hero = hand("As", "Kh");
    inputs.villain = Inputs::VillainRange{slot, std::move(feed)};
    inputs.board = boardOf({"Qd", "7c", "2h"});
    return inputs;
}

EquityRoundResult headlineResult(double equity, double combos)
{
    // Equity is in percent and all of it is counted as wins, so 62.4 gives win 62.4 and loss 37.6.
    // The tie share is not set.
    EquityRoundResult round;
    round.headline = EquityResult{};
    round.headline->equity = equity;
    round.headline->win = equity;
    round.headline->loss = 100 - equity;
    round.headline->combos = combos;
    return round;
}

const std::vector<Headline::Villain> twoVillains{villainNumber(1), villainNumber(2)};

// Keeps the pop-up's order, so comparing the titles checks the order of the choices as well as
// their wording.
std::vector<QString> titles(const Headline& headline)
{
    std::vector<QString> result;
    for (const auto& choice : headline.popUpChoices)
        result.push_back(choice.title);
    return result;
}

TEST(EquityHeadlineTest, TwoVillainsOnRangesOfferEachVillainAndAHand)
{
    Live live;
    // Only the request is set, with no answer, which is why the body below is still waiting while
    // the pop-up is already filled.
    live.inputs = handAgainst(1, pairWeights('A'));
    const Headline headline = live.make(twoVillains);
    EXPECT_EQ(titles(headline),
              (std::vector{u"Villain 1"_s, u"Villain 2"_s, u"Each Villain"_s, u"Put Villain 1 on a Hand"_s}));
    // Index 1 holds slot 2, because the vector counts from 0 and the slots from 1.
    EXPECT_EQ(headline.popUpChoices[1].value, Headline::PopUpChoice::villain(2));
    EXPECT_EQ(headline.popUpChoices[1].slot, 2);
    EXPECT_EQ(headline.popUpChoices[2].value, Headline::PopUpChoice::each());
    EXPECT_EQ(headline.popUpChoices[3].value, Headline::PopUpChoice::onHand());
    // This choice names Villain 1 in its title but carries no slot.
    EXPECT_EQ(headline.popUpChoices[3].slot, std::nullopt);
    EXPECT_EQ(headline.villain, villainNumber(1));
    EXPECT_FALSE(headline.heroIsRange);
    EXPECT_EQ(headline.body, Headline::Body(Headline::Waiting{}));
}

TEST(EquityHeadlineTest, ThePopUpDropsWhatTheRequestAlreadyIs)
{
    Live live;
    live.inputs = handAgainst(1, pairWeights('A'));
    // With a single villain the choice of each villain is left out, while the one for putting him
    // on a hand stays.
    EXPECT_EQ(titles(live.make({villainNumber(1)})), (std::vector{u"Villain 1"_s, u"Put Villain 1 on a Hand"_s}));

    // Once the villain is on a hand, both the hand choice and the each-villain choice go, and only
    // the villains by name are left.
    live.inputs->villain = hand("Qs", "Qh");
    const Headline onHand = live.make(twoVillains);
    EXPECT_TRUE(onHand.villainOnHand);
    EXPECT_EQ(titles(onHand), (std::vector{u"Villain 1"_s, u"Villain 2"_s}));

    // Here the each-villain choice stays although it is the current state, and the hand choice
    // goes because no single villain is being asked about.
    live.inputs->villain = Inputs::Each{{{1, pairWeights('A')}, {2, pairWeights('K')}}};
    const Headline each = live.make(twoVillains);
    EXPECT_TRUE(each.eachVillain);
    EXPECT_EQ(titles(each), (std::vector{u"Villain 1"_s, u"Villain 2"_s, u"Each Villain"_s}));

    // The request still names two villains, but the choices are built from the list passed in, so
    // an empty list leaves none.
    EXPECT_TRUE(live.make({}).popUpChoices.empty());
}

TEST(EquityHeadlineTest, TheResolvedVillainFallsBackToTheFirst)
{
    Live live;
    live.selected = 2;
    EXPECT_EQ(live.make(twoVillains).villain, villainNumber(2));
    // Slot 3 is not in the list, so make falls back to the first villain instead of showing
    // nobody. With an empty list there is no first one either, and the villain is unset.
    live.selected = 3;
    EXPECT_EQ(live.make(twoVillains).villain, villainNumber(1));
    EXPECT_EQ(live.make({}).villain, std::nullopt);
    // The plain lookup has no fallback: an unknown slot gives nothing, and the step to the first
    // villain belongs to make.
    EXPECT_EQ(Headline::villainAt(twoVillains, 3), std::nullopt);
}

TEST(EquityHeadlineTest, StartingSentencesSayWhatIsMissing)
{
    using B = EquityBlocker;
    const Inputs request = handAgainst(1, pairWeights('A'));
    const auto v2 = villainNumber(2);
    struct Case {
        B blocker;
        QString line;
    };
    // Each blocker is paired with its whole sentence. The two VillainRangeEmpty cases differ only
    // in slot: 2 is in the list, 3 is not, and the sentence for 3 then names the villain passed
    // in, so both read Villain 2.
    const std::vector<Case> cases{
        {{B::CardUsedTwice{card("As"), B::Side::hero, 1, B::Place::board}},
         u"A♠ is already on the board. Pick another card."_s},
        {{B::CardUsedTwice{card("As"), B::Side::hero, 1, B::Place::dead}},
         u"A♠ is already a dead card. Pick another card."_s},
        {{B::CardUsedTwice{card("Td"), B::Side::villain, 2, B::Place::heroHand}},
         u"T♦ is already in Hero’s hand. Pick another card."_s},
        {{B::CardUsedTwice{card("2c"), B::Side::villain, 2, B::Place::sameHand}},
         u"2♣ is already in this hand. Pick another card."_s},
        {{B::VillainRangeEmpty{2}}, u"Pick Villain 2’s range to see Hero’s equity."_s},
        {{B::VillainRangeEmpty{3}}, u"Pick Villain 2’s range to see Hero’s equity."_s},
        {{B::HeroCardsMissing{}}, u"Pick Hero’s two cards to see his equity against Villain 2 · Sam."_s},
        {{B::HeroRangeEmpty{}}, u"Pick Hero’s range to see his equity against Villain 2 · Sam."_s},
        {{B::NoVillain{}}, u"Add a villain to see Hero’s equity."_s},
        {{B::VillainCardsMissing{}}, u"Pick Villain 2’s two cards to see Hero’s equity."_s},
        {{B::BoardBlanks{}}, u"Equity can average over one ? card, on the turn or the river."_s},
    };
    // The short and the full label differ on purpose, to show which one a sentence takes: those
    // asking for the villain's cards or range use the short one, those asking for Hero's cards or
    // range use the full one.
    const Headline::Villain sam{2, u"Villain 2"_s, u"Villain 2 · Sam"_s};
    for (const Case& c : cases) {
        const auto starting = Headline::starting(c.blocker, request, sam, std::vector{sam});
        EXPECT_EQ(starting.line, c.line);
        // Only a card used twice counts as an error; a choice not yet made is just a prompt.
        EXPECT_EQ(starting.isError, c.blocker.is<B::CardUsedTwice>()) << c.line.toStdString();
    }

    const auto used =
        Headline::starting({B::CardUsedTwice{card("Td"), B::Side::villain, 2, B::Place::heroHand}}, request, v2, {});
    // The ring points at the card that has to change, by side and slot, so here it is the
    // villain's second card and not Hero's.
    EXPECT_EQ(used.ring, (Headline::Ring{B::Side::villain, 2}));
    EXPECT_EQ(Headline::starting({B::VillainRangeEmpty{2}}, request, v2, {}).rangesFor, 2);
    // With neither a resolved villain nor a list to look in, the sentence falls back to the bare
    // word Villain.
    EXPECT_EQ(Headline::starting({B::VillainRangeEmpty{2}}, request, std::nullopt, {}).line,
              u"Pick Villain’s range to see Hero’s equity."_s);
}

TEST(EquityHeadlineTest, MissingHeroCardsFocusTheFirstEmptySlot)
{
    Live live;
    live.inputs = handAgainst(1, pairWeights('A'));
    live.inputs->villain = Inputs::Each{{{1, pairWeights('A')}, {2, pairWeights('K')}}};
    // The first card is missing and the second is set, so the focus belongs on slot 1.
    live.inputs->hero = Inputs::Hand{std::nullopt, card("Kh")};
    // std::get throws when the body holds another alternative, so this line also checks that the
    // missing card blocks the request.
    auto starting = std::get<Headline::Starting>(live.make(twoVillains).body);
    EXPECT_EQ(starting.line, u"Pick Hero’s two cards to see his equity against each villain."_s);
    EXPECT_EQ(starting.focusedSlot, 1);

    // Now only the second card is missing, which moves the focus to slot 2; with both missing, the
    // lower slot wins.
    live.inputs->hero = Inputs::Hand{card("As"), std::nullopt};
    EXPECT_EQ(std::get<Headline::Starting>(live.make(twoVillains).body).focusedSlot, 2);
    live.inputs->hero = Inputs::Hand{};
    EXPECT_EQ(std::get<Headline::Starting>(live.make(twoVillains).body).focusedSlot, 1);

    // A range has no slots to focus.
    Inputs range = handAgainst(1, pairWeights('A'));
    range.hero = Inputs::Range{};
    EXPECT_EQ(Headline::starting({EquityBlocker::HeroCardsMissing{}}, range, std::nullopt, {}).focusedSlot,
              std::nullopt);
}

TEST(EquityHeadlineTest, APendingBlockerShowsAtOnceOverTheLastResult)
{
    Live live;
    live.answered(handAgainst(1, pairWeights('A')), headlineResult(60, 3));
    // The new board repeats the A♠ from Hero's hand. The 60% answer is still stored, but the clash
    // is found from the request alone, so no round has to run before the sentence appears.
    live.inputs->board = boardOf({"As", "7c", "2h"});
    const Headline headline = live.make(twoVillains);
    const auto starting = std::get<Headline::Starting>(headline.body);
    EXPECT_EQ(starting.line, u"A♠ is already on the board. Pick another card."_s);
    EXPECT_EQ(starting.ring, (Headline::Ring{EquityBlocker::Side::hero, 1}));
    // The folded line must go too, or a folded panel would still show 60% for a request that
    // cannot run.
    EXPECT_TRUE(headline.foldedLine.isEmpty());

    live.inputs = handAgainst(1, pairWeights('A'));
    // A default-built range is paired with an empty villain list; the sentence asks for a villain
    // first, not for his range.
    live.inputs->villain = Inputs::VillainRange{};
    EXPECT_EQ(std::get<Headline::Starting>(live.make({}).body).line, u"Add a villain to see Hero’s equity."_s);
}

TEST(EquityHeadlineTest, TheBodyWaitsOnlyWhileThereIsNothingToShow)
{
    Live live;
    EXPECT_EQ(live.make(twoVillains).body, Headline::Body(Headline::Waiting{}));

    // A request that can run keeps the last answer until the new one lands.
    live.answered(handAgainst(1, pairWeights('A')), headlineResult(60, 3));
    // The dead card makes the request differ from the answered one without clashing with any card,
    // so the old readout stays up.
    live.inputs->dead = cards({"9s"});
    EXPECT_TRUE(std::holds_alternative<Headline::Readout>(live.make(twoVillains).body));

    // An empty result of a request that runs has nothing to show yet.
    live.answered(handAgainst(1, pairWeights('A')), EquityRoundResult{});
    EXPECT_EQ(live.make(twoVillains).body, Headline::Body(Headline::Waiting{}));
}

TEST(EquityHeadlineTest, NoVillainWeightIsRefused)
{
    Live live;
    // Zero combos means no villain hand was counted, so the 60 beside it is not shown as an
    // equity.
    live.answered(handAgainst(1, pairWeights('A')), headlineResult(60, 0));
    const Headline headline = live.make(twoVillains);
    EXPECT_EQ(headline.body, Headline::Body(Headline::Refused{u"No compatible villain hands."_s}));
    EXPECT_TRUE(headline.foldedLine.isEmpty());

    live.answered(handAgainst(1, pairWeights('A')), headlineResult(0, 2));
    // Win and equity are already 0, so clearing the loss leaves no share at all. That is refused
    // as well, although the combos say 2.
    live.result->headline->loss = 0;
    EXPECT_TRUE(std::holds_alternative<Headline::Refused>(live.make(twoVillains).body));
}

TEST(EquityHeadlineTest, TheFoldedLineSumsUpAReadout)
{
    Live live;
    live.answered(handAgainst(1, pairWeights('A')), headlineResult(62.4, 3));
    const Headline headline = live.make(twoVillains);
    // The parts are the equity with one decimal, the matchup and the method, in that order.
    EXPECT_EQ(headline.foldedLine, u"62.4% · A♠K♥ vs Villain 1 · exact"_s);
    // The 3 is the answer's own combo count and the 6 is the size of the range asked about; the A♠
    // in Hero's hand accounts for the difference.
    EXPECT_EQ(std::get<Headline::Readout>(headline.body).countLine, u"vs 3 of Villain 1’s 6 combos"_s);

    // Without a villain for the range there is no matchup to name.
    live.answered(handAgainst(3, pairWeights('A')), headlineResult(62.4, 3));
    EXPECT_TRUE(live.make({}).foldedLine.isEmpty());
}

TEST(EquityHeadlineTest, EachVillainShowsRowsAndItsFoldedLine)
{
    Inputs request = handAgainst(1, pairWeights('A'));
    request.hero = Inputs::Range{pairWeights('Q')};
    request.villain = Inputs::Each{{{1, pairWeights('A')}, {2, pairWeights('K')}}};
    EquityRoundResult round;
    // One of the two requested villains has an answer and the round's own headline stays empty.
    // The body must still show rows, one for each villain entry in the round.
    round.villains.push_back({1, headlineResult(40, 6).headline, std::nullopt});
    Live live;
    live.answered(request, round);

    const Headline headline = live.make(twoVillains);
    // Hero is a range here, yet the two-sided count is left out, as there is no single villain to
    // put on the other side.
    EXPECT_EQ(headline.rangeSides, std::nullopt);
    EXPECT_EQ(titles(headline), (std::vector{u"Villain 1"_s, u"Villain 2"_s, u"Each Villain"_s}));
    const auto each = std::get<Headline::EachVillain>(headline.body);
    ASSERT_EQ(each.rows.size(), 1u);
    EXPECT_EQ(headline.foldedLine, u"Hero’s range vs each villain alone · exact"_s);
}

TEST(EquityHeadlineTest, RangeSidesCountBothSidesWhileHeroIsARange)
{
    Inputs request = handAgainst(2, pairWeights('A'));
    // Two single combos, so Hero's count of 2 cannot be mistaken for the six of a whole pair.
    request.hero = Inputs::Range{weightsOf({"AsAh", "QsQh"})};
    Live live;
    live.inputs = request;
    live.selected = 2;
    const Headline headline = live.make(twoVillains);
    EXPECT_TRUE(headline.heroIsRange);
    // The villain's count is his range as picked: all 6 pairs of aces count, although Hero's range
    // also holds A♠A♥.
    EXPECT_EQ(headline.rangeSides, (Headline::RangeSides{u"Hero"_s, u"2 combos"_s, u"Villain 2"_s, u"6 combos"_s}));
    EXPECT_EQ(live.make({}).rangeSides->villain, u"Villain"_s);
}

TEST(EquityHeadlineTest, AVillainWhoShowedHisCardsIsOfferedThem)
{
    EquityPlayedHand played;
    // The map's key is the villain's slot, so only Villain 1 has cards to offer.
    played.shown[1] = {card("Qs"), card("Qh")};
    Live live;
    live.inputs = handAgainst(1, pairWeights('A'));
    Headline headline = live.make(twoVillains, &played);
    EXPECT_EQ(headline.shownOffer, (Headline::ShownOffer{u"Villain 1 showed"_s, {card("Qs"), card("Qh")}}));
    EXPECT_FALSE(headline.showsHisCards);

    // On exactly those cards, in either order, the offer goes and the count line says so.
    Inputs onCards = handAgainst(1, pairWeights('A'));
    onCards.villain = hand("Qh", "Qs");
    live.answered(onCards, headlineResult(80, 1));
    headline = live.make(twoVillains, &played);
    EXPECT_EQ(headline.shownOffer, std::nullopt);
    EXPECT_TRUE(headline.showsHisCards);
    // The count line writes the cards in the order of the request, Q♥Q♠, and not in the order they
    // were shown.
    EXPECT_EQ(std::get<Headline::Readout>(headline.body).countLine, u"vs Q♥Q♠, the cards Villain 1 showed"_s);
    EXPECT_EQ(headline.foldedLine, u"80.0% · A♠K♥ vs Q♥Q♠ · exact"_s);

    // Another villain's cards offer nothing.
    live.selected = 2;
    // The request still holds the two queens, but the check now looks up slot 2, for which the
    // played hand has no cards.
    headline = live.make(twoVillains, &played);
    EXPECT_FALSE(headline.showsHisCards);
    EXPECT_EQ(headline.shownOffer, std::nullopt);
}

TEST(EquityHeadlineTest, TheMatchupNeedsBothSidesComplete)
{
    Inputs inputs = handAgainst(1, pairWeights('A'));
    const auto v1 = villainNumber(1);
    EXPECT_EQ(Headline::matchup(inputs, v1), u"A♠K♥ vs Villain 1"_s);
    EXPECT_EQ(Headline::matchup(inputs, std::nullopt), std::nullopt);
    inputs.villain = hand("Qd", "Js");
    // A complete hand names itself by its cards, so no villain is needed, while a range without a
    // villain has no name to use.
    EXPECT_EQ(Headline::matchup(inputs, std::nullopt), u"A♠K♥ vs Q♦J♠"_s);
    inputs.hero = Inputs::Range{pairWeights('A')};
    EXPECT_EQ(Headline::matchup(inputs, v1), u"Hero’s range vs Q♦J♠"_s);
    // Half a hand on either side leaves the matchup unset; it never prints one card alone.
    inputs.villain = Inputs::Hand{card("Qd"), std::nullopt};
    EXPECT_EQ(Headline::matchup(inputs, v1), std::nullopt);
    inputs.villain = Inputs::Each{};
    EXPECT_EQ(Headline::matchup(inputs, v1), std::nullopt);
    inputs.villain = Inputs::VillainRange{1, {}};
    inputs.hero = Inputs::Hand{card("As"), std::nullopt};
    EXPECT_EQ(Headline::matchup(inputs, v1), std::nullopt);
}

TEST(EquityHeadlineTest, TheAnswerPrefersTheAverage)
{
    EquityRoundResult round = headlineResult(55, 4);
    // The number of boards comes from the per-combo entries, so it is unset until one is added;
    // the entry below brings 990.
    EXPECT_EQ(Headline::Answer::of(round)->boards, std::nullopt);
    round.headline->perCombo.push_back({combo("QsQh"), 1, 500, 10, 990});
    EXPECT_EQ(Headline::Answer::of(round)->boards, 990);

    EquityAverage average;
    average.equity = 41;
    average.cards = 45;
    // The weights add up to 1 + 0.5 + 0.25 + 0.25 = 2, which is the combo count expected below in
    // place of the headline's 4. The equity likewise becomes 41 and no longer 55.
    average.quarters = {1, 0.5, 0.25, 0.25};
    round.average = average;
    const auto answer = Headline::Answer::of(round);
    EXPECT_EQ(answer->equity, 41);
    EXPECT_EQ(answer->combos, 2);
    EXPECT_FALSE(answer->isMonteCarlo);
    EXPECT_EQ(answer->average, average);
    EXPECT_EQ(Headline::Answer::of(EquityRoundResult{}), std::nullopt);
}

} // namespace
