/*
 * Tests the equity calculations against a fake engine that records its calls and answers by a
 * rule, so the checks cover what is asked and how answers are combined, not poker odds.
 * flopRequest() gives a request that can run; a test changes it, runs one of the calculations with
 * fake.context(), then compares the result and the recorded calls. Known cards fix the expected
 * call counts: 52 less three board and two hero cards leaves 47 turns. Runs on a pool record their
 * calls in varying order, so those tests do not compare that order.
 */
#include "Corvane/equity/EquityRuns.h"
#include "CorvaneCore/base/ThreadPool.h"
#include "tests/Corvane/ranges/RangeTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace corvane;
using namespace corvane::test;
using Inputs = EquityCalcInputs;

namespace {

// An engine that notes every call and answers from a rule the test sets. Safe to call from
// the pool's threads.
class FakeEngine {
public:
    // The hand engine fills hero and the range engine fills heroes; the other one stays empty.
    // Cards and combinations are copied into vectors, so a recorded call does not depend on the
    // caller's buffers.
    struct Call {
        bool rangeVsRange = false;
        std::optional<HandCombo> hero;
        std::vector<WeightedCombination> heroes;
        std::vector<WeightedCombination> villains;
        std::vector<Card> board;
        std::vector<Card> excluding;
    };
    using Answer = std::function<EquityResult(const Call&)>;

    // Both callbacks capture this, so the fake must stay where it was built; its mutex member
    // already rules out copying and moving.
    FakeEngine()
        : engine{[this](HandCombo hero, EquityEngine::Combos villains, EquityEngine::Cards board,
                        EquityEngine::Cards excluding, std::stop_token) {
                     return note({false,
                                  hero,
                                  {},
                                  {villains.begin(), villains.end()},
                                  {board.begin(), board.end()},
                                  {excluding.begin(), excluding.end()}});
                 },
                 [this](EquityEngine::Combos heroes, EquityEngine::Combos villains, EquityEngine::Cards board,
                        EquityEngine::Cards excluding, std::stop_token) {
                     return note({true,
                                  std::nullopt,
                                  {heroes.begin(), heroes.end()},
                                  {villains.begin(), villains.end()},
                                  {board.begin(), board.end()},
                                  {excluding.begin(), excluding.end()}});
                 }}
    {
    }

    EquityRunContext context(ThreadPool* pool = nullptr, std::stop_token stop = {}) const
    {
        // Hands out the address of the member engine, so the fake has to outlive the context and
        // the run that uses it.
        return {&engine, pool, std::move(stop)};
    }

    std::vector<Call> calls() const
    {
        // The copy is taken under the lock, so a test can walk through it without holding the
        // mutex.
        std::lock_guard lock(mMutex);
        return mCalls;
    }

    // Set this before a run starts: note() reads it without a lock from whichever thread calls the
    // engine.
    Answer answer = [](const Call&) { return usable(50); };
    EquityEngine engine;

    // Win and loss add up to 100, such as 30 and 70, with one combination counted. The tests use a
    // default EquityResult for the opposite case, where no villain weight is left.
    static EquityResult usable(double equity)
    {
        EquityResult result;
        result.equity = result.win = equity;
        result.loss = 100 - equity;
        result.combos = 1;
        return result;
    }

private:
    EquityResult note(Call call)
    {
        // The rule runs outside the lock, so pool threads can be inside it together and a slow
        // answer holds up no other call. A rule that changes its own state therefore needs a guard
        // or a run without a pool. Calls are stored as they finish, not as they start.
        EquityResult result = answer(call);
        std::lock_guard lock(mMutex);
        mCalls.push_back(std::move(call));
        return result;
    }

    mutable std::mutex mMutex;
    std::vector<Call> mCalls;
};

// A weight of 0.0 gives a range that counts as empty, which the test of an empty opponent relies
// on.
ComboWeights comboWeightsOf(std::initializer_list<const char*> texts, double weight = 1.0)
{
    std::vector<WeightedCombination> entries;
    for (const char* text : texts)
        entries.emplace_back(combo(text), weight);
    return ComboWeights::collecting(entries);
}

std::vector<Card> runBoard(std::initializer_list<const char*> texts)
{
    std::vector<Card> result;
    for (const char* text : texts)
        result.push_back(card(text));
    return result;
}

// Keeps the order of the cards, so comparing the text also checks the sorting.
std::string texts(const std::vector<Card>& cards)
{
    std::string result;
    for (Card c : cards)
        result += (result.empty() ? "" : " ") + c.description();
    return result;
}

// Leaves the weights out; a test that cares about them compares the combinations themselves.
std::string texts(const std::vector<WeightedCombination>& combos)
{
    std::string result;
    for (const auto& [c, weight] : combos)
        result += (result.empty() ? "" : " ") + c.description();
    return result;
}

// Hero AhKh against villain 1's range on 7c 8d 2h, no Next Card ask.
Inputs flopRequest()
{
    Inputs inputs;
    inputs.hero = Inputs::Hand{card("Ah"), card("Kh")};
    inputs.villain = Inputs::VillainRange{1, comboWeightsOf({"QsQd", "JcTc"})};
    inputs.board = runBoard({"7c", "8d", "2h"});
    return inputs;
}

} // namespace

TEST(EquityRuns, EngineTakesDeadCardsAndRangesSortedByCardIndex)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    // Both lists go in against index order: AsKd before QhJc comes out as QhJc AsKd, and the dead
    // 2c before 2s comes out as 2s 2c.
    inputs.villain = Inputs::VillainRange{1, comboWeightsOf({"AsKd", "QhJc"})};
    inputs.dead = cards({"2c", "2s"});

    const auto round = computeEquityRound(inputs, fake.context());

    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].rangeVsRange);
    EXPECT_EQ(calls[0].hero, combo("AhKh"));
    EXPECT_EQ(texts(calls[0].excluding), "2s 2c");
    EXPECT_EQ(texts(calls[0].villains), "QhJc AsKd");
    EXPECT_EQ(texts(calls[0].board), "7c 8d 2h");
    ASSERT_TRUE(round.headline);
    EXPECT_EQ(round.headline->equity, 50);
    EXPECT_TRUE(round.villains.empty());
    EXPECT_FALSE(round.average);
    EXPECT_FALSE(round.nextCard);
}

TEST(EquityRuns, HeroRangeGoesToTheRangeEngineSortedAndCountsAnUnknownTurnAsToCome)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    // The two cards inside a combination are put in order too: 2d2c reads back as 2c2d.
    inputs.hero = Inputs::Range{comboWeightsOf({"AsKd", "QhJc", "2d2c"})};
    // Position 3 is the turn. A hero hand would be averaged over the possible turns, but a hero
    // range gets one call on the flop alone and a headline.
    inputs.blanks = {3};

    const auto round = computeEquityRound(inputs, fake.context());

    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].rangeVsRange);
    EXPECT_EQ(texts(calls[0].heroes), "2c2d QhJc AsKd");
    EXPECT_EQ(texts(calls[0].board), "7c 8d 2h");
    EXPECT_TRUE(round.headline);
    EXPECT_FALSE(round.average);
}

TEST(EquityRuns, AVillainHandIsOneCombinationOfWeightOne)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    inputs.villain = Inputs::Hand{card("Qs"), card("Qd")};

    ASSERT_TRUE(calculate(inputs, fake.context()));
    ASSERT_EQ(fake.calls().size(), 1u);
    // As a one-entry list, a known villain hand takes the same engine path as a range.
    EXPECT_EQ(fake.calls()[0].villains, (std::vector<WeightedCombination>{{combo("QsQd"), 1.0}}));
}

// calculate covers a single engine call. A hero hand with an unknown turn and a list of villains
// can still be worked out, but by EquityAverage and by the villain rows of computeEquityRound.
// With a hero or villain card missing there is nothing to compute.
TEST(EquityRuns, RequestsThatCannotBeComputedAsTheyStandReachNoEngine)
{
    const auto missingVillainCard = [] {
        Inputs inputs = flopRequest();
        inputs.villain = Inputs::Hand{card("Qs"), std::nullopt};
        return inputs;
    };
    const auto handAgainstUnknown = [] {
        Inputs inputs = flopRequest();
        inputs.blanks = {3};
        return inputs;
    };
    const auto eachVillain = [] {
        Inputs inputs = flopRequest();
        inputs.villain = Inputs::Each{{{1, comboWeightsOf({"QsQd"})}, {2, comboWeightsOf({"JcJd"})}}};
        return inputs;
    };
    const auto heroCardMissing = [] {
        Inputs inputs = flopRequest();
        inputs.hero = Inputs::Hand{card("Ah"), std::nullopt};
        return inputs;
    };
    for (const auto& [name, inputs] :
         std::vector<std::pair<const char*, Inputs>>{{"villain card missing", missingVillainCard()},
                                                     {"hand against an Unknown card", handAgainstUnknown()},
                                                     {"each villain", eachVillain()},
                                                     {"hero card missing", heroCardMissing()}}) {
        // Names the case in a failure message, since all cases share the same expectations.
        SCOPED_TRACE(name);
        FakeEngine fake;
        EXPECT_FALSE(calculate(inputs, fake.context()));
        EXPECT_TRUE(fake.calls().empty());
    }
}

TEST(EquityRuns, UnknownTurnAveragesOverTheFortySevenCardsLeft)
{
    FakeEngine fake;
    // Hero's equity rises with the turn card's index: the mean is that of the candidates.
    fake.answer = [](const FakeEngine::Call& call) { return FakeEngine::usable(call.board.at(3).index()); };
    Inputs inputs = flopRequest();
    inputs.blanks = {3};

    // Three threads can finish the turns in any order. The indices are whole numbers, so their sum
    // is exact and the mean does not depend on that order.
    ThreadPool pool(3);
    const auto round = computeEquityRound(inputs, fake.context(&pool));

    EXPECT_FALSE(round.headline);
    ASSERT_TRUE(round.average);
    EXPECT_EQ(round.average->street, NextCard::Street::turn);
    // 52 - 3 board - 2 hero = 47: a villain range blocks no candidate, unlike the known villain
    // hand in the river test.
    EXPECT_EQ(round.average->cards, 47);
    const auto candidates = inputs.candidateCards();
    double sum = 0;
    for (Card c : candidates)
        sum += c.index();
    EXPECT_DOUBLE_EQ(round.average->equity, sum / 47);
    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 47u);
    for (const auto& call : calls) {
        ASSERT_EQ(call.board.size(), 4u);
        EXPECT_EQ(texts(std::vector<Card>(call.board.begin(), call.board.begin() + 3)), "7c 8d 2h");
        EXPECT_FALSE(call.board[3] == card("Ah") || call.board[3] == card("Kh"));
    }
}

TEST(EquityRuns, UnknownRiverAveragesOnTheRiverWithoutDeadOrVillainCards)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    inputs.board = runBoard({"7c", "8d", "2h", "3s"});
    inputs.blanks = {4};
    inputs.villain = Inputs::Hand{card("Qs"), card("Qd")};
    inputs.dead = cards({"9c"});

    const auto average = EquityAverage::compute(inputs, fake.context());

    ASSERT_TRUE(average);
    EXPECT_EQ(average->street, NextCard::Street::river);
    // Four board cards, two of the hero, two of the villain and one dead card are gone, which
    // leaves 43 rivers.
    EXPECT_EQ(average->cards, 52 - 4 - 2 - 2 - 1);
    for (const auto& call : fake.calls())
        EXPECT_FALSE(call.board[4] == card("Qs") || call.board[4] == card("Qd") || call.board[4] == card("9c"));
}

TEST(EquityRuns, AverageBandsTheVillainWeightByHeroEquityPerCandidate)
{
    FakeEngine fake;
    fake.answer = [](const FakeEngine::Call& call) {
        // After the weight come wins, ties and total: 1 of 2 lands in band 2 and 3 of 4 in band 3.
        // 9s9d has no weight and 8s8h has a total of zero, so neither adds anything.
        EquityResult result = FakeEngine::usable(50);
        // Exactly 50 % and exactly 75 %, plus entries that count in no band.
        result.perCombo = {{combo("QsQd"), 2.0, 1, 0, 2},
                           {combo("JcTc"), 0.5, 3, 0, 4},
                           {combo("9s9d"), 0.0, 0, 0, 4},
                           {combo("8s8h"), 1.0, 0, 0, 0}};
        // One card meets no villain weight: out of the means, still in the divisor of the bands.
        if (call.board[3] == card("As"))
            result = EquityResult{};
        return result;
    };
    Inputs inputs = flopRequest();
    inputs.blanks = {3};

    const auto average = EquityAverage::compute(inputs, fake.context());

    ASSERT_TRUE(average);
    EXPECT_EQ(average->cards, 47);
    // The mean is taken over the 46 cards with a result, 50 * 46 / 46. Counting As as zero would
    // give about 48.94.
    EXPECT_DOUBLE_EQ(average->equity, 50);
    EXPECT_DOUBLE_EQ(average->loss, 50);
    EXPECT_DOUBLE_EQ(average->quarters[0], 0);
    EXPECT_DOUBLE_EQ(average->quarters[1], 0);
    // The band weights are divided by all 47 cards, As included: 2.0 * 46 / 47 is about 1.957.
    EXPECT_DOUBLE_EQ(average->quarters[2], 2.0 * 46 / 47);
    EXPECT_DOUBLE_EQ(average->quarters[3], 0.5 * 46 / 47);
}

// The arguments are wins, ties and total, with a tie worth half: 0 wins and 2 ties of 4 make 1 /
// 4. By lower edges alone 100 % would open a fifth band, so it is kept in band 3.
TEST(EquityRuns, QuarterBandsHoldTheirLowerEdges)
{
    EXPECT_EQ(equityQuarter(0, 0, 4), 0);
    EXPECT_EQ(equityQuarter(0, 2, 4), 1); // 25 %
    EXPECT_EQ(equityQuarter(1, 0, 2), 2); // 50 %
    EXPECT_EQ(equityQuarter(3, 0, 4), 3); // 75 %
    EXPECT_EQ(equityQuarter(4, 0, 4), 3); // 100 %
    EXPECT_EQ(equityQuarter(2, 1, 4), 2); // 62.5 %
}

TEST(EquityRuns, AverageWithNoVillainWeightAnywhereIsAllZeros)
{
    FakeEngine fake;
    fake.answer = [](const FakeEngine::Call&) { return EquityResult{}; };
    Inputs inputs = flopRequest();
    inputs.blanks = {3};

    const auto average = EquityAverage::compute(inputs, fake.context());

    ASSERT_TRUE(average);
    // Without a usable card the means have nothing to divide by and come out as zero, while the
    // count still says 47 turns.
    EXPECT_EQ(*average, (EquityAverage{NextCard::Street::turn, 47, 0, 0, 0, 0, {0, 0, 0, 0}}));
}

TEST(EquityRuns, NoAverageWithoutOneUnknownTurnOrRiverAndAWholeHeroHand)
{
    const auto with = [](std::vector<int> blanks, std::vector<Card> board, Inputs::HeroSide hero) {
        Inputs inputs = flopRequest();
        // The arguments come in by value, so moving from them leaves ak whole for the next case.
        inputs.board = std::move(board);
        inputs.blanks = std::move(blanks);
        inputs.hero = std::move(hero);
        return inputs;
    };
    const Inputs::Hand ak{card("Ah"), card("Kh")};
    // The position of the blank decides the street: 3 is the turn and 4 the river, so a blank at 1
    // is a flop card and gives no average.
    for (const auto& [name, inputs] : std::vector<std::pair<const char*, Inputs>>{
             {"two Unknown cards", with({3, 4}, runBoard({"7c", "8d", "2h"}), ak)},
             {"Unknown flop card", with({1}, runBoard({"7c", "8d", "2h"}), ak)},
             {"no Unknown card", with({}, runBoard({"7c", "8d", "2h"}), ak)},
             {"hero range", with({3}, runBoard({"7c", "8d", "2h"}), Inputs::Range{comboWeightsOf({"AsKs"})})},
             {"hero card missing", with({3}, runBoard({"7c", "8d", "2h"}), Inputs::Hand{card("Ah"), std::nullopt})}}) {
        SCOPED_TRACE(name);
        FakeEngine fake;
        EXPECT_FALSE(EquityAverage::compute(inputs, fake.context()));
        EXPECT_TRUE(fake.calls().empty());
    }
}

TEST(EquityRuns, StoppedRoundGivesNoAverageAndNoNextCard)
{
    FakeEngine fake;
    std::stop_source stop;
    stop.request_stop();
    Inputs inputs = flopRequest();
    inputs.nextCard = Inputs::AgainstEquitysVillain{};
    ThreadPool pool(2);

    const auto context = fake.context(&pool, stop.get_token());
    // The present equity is handed in, so an engine call here could only come from dealing cards
    // after the stop.
    EXPECT_FALSE(NextCard::run(inputs, FakeEngine::usable(50), context));
    // Set only after the Next Card check: an unknown card makes NextCard::run give nothing by
    // itself, which would hide whether the stop was respected.
    inputs.blanks = {3};
    EXPECT_FALSE(EquityAverage::compute(inputs, context));
    EXPECT_TRUE(fake.calls().empty());
}

TEST(EquityRuns, StoppingMidwayGivesNoAverage)
{
    FakeEngine fake;
    std::stop_source stop;
    // A plain int is enough because this run has no pool, so the calls come one after another.
    int seen = 0;
    fake.answer = [&](const FakeEngine::Call&) {
        if (++seen == 5)
            stop.request_stop();
        return FakeEngine::usable(50);
    };
    Inputs inputs = flopRequest();
    inputs.blanks = {3};

    EXPECT_FALSE(EquityAverage::compute(inputs, fake.context(nullptr, stop.get_token())));
    // The fifth call asks for the stop and still finishes; the sixth is not started. Five finished
    // turns are not passed off as an average over 47.
    EXPECT_EQ(fake.calls().size(), 5u);
}

TEST(EquityRuns, EachVillainRowsKeepTheOpponentsOrderWhateverOrderTheyFinishIn)
{
    FakeEngine fake;
    // Villain 1's calculation ends well after villain 3's.
    fake.answer = [](const FakeEngine::Call& call) {
        const bool first = call.villains.front().first == combo("QsQd");
        if (first)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return FakeEngine::usable(first ? 30 : 70);
    };
    Inputs inputs = flopRequest();
    inputs.villain = Inputs::Each{{{1, comboWeightsOf({"QsQd"})}, {3, comboWeightsOf({"JcJd"})}}};
    // Two threads let both villains run at the same time. With one, villain 1 could simply finish
    // first and the order check would prove nothing.
    ThreadPool pool(2);

    const auto round = computeEquityRound(inputs, fake.context(&pool));

    EXPECT_FALSE(round.headline);
    EXPECT_FALSE(round.average);
    ASSERT_EQ(round.villains.size(), 2u);
    EXPECT_EQ(round.villains[0].slot, 1);
    ASSERT_TRUE(round.villains[0].result);
    EXPECT_EQ(round.villains[0].result->equity, 30);
    EXPECT_EQ(round.villains[1].slot, 3);
    ASSERT_TRUE(round.villains[1].result);
    EXPECT_EQ(round.villains[1].result->equity, 70);
    // A row holds a result on a known board and an average when the turn is unknown; here the
    // board is known.
    EXPECT_FALSE(round.villains[1].average);
}

TEST(EquityRuns, EachVillainAveragesPerVillainOverAnUnknownTurn)
{
    FakeEngine fake;
    fake.answer = [](const FakeEngine::Call& call) {
        return FakeEngine::usable(call.villains.front().first == combo("QsQd") ? 30 : 70);
    };
    Inputs inputs = flopRequest();
    inputs.blanks = {3};
    inputs.villain = Inputs::Each{{{2, comboWeightsOf({"QsQd"})}, {3, comboWeightsOf({"JcJd"})}}};
    ThreadPool pool(3);

    const auto round = computeEquityRound(inputs, fake.context(&pool));

    ASSERT_EQ(round.villains.size(), 2u);
    EXPECT_EQ(round.villains[0].slot, 2);
    EXPECT_FALSE(round.villains[0].result);
    ASSERT_TRUE(round.villains[0].average);
    EXPECT_DOUBLE_EQ(round.villains[0].average->equity, 30);
    EXPECT_EQ(round.villains[1].slot, 3);
    ASSERT_TRUE(round.villains[1].average);
    EXPECT_DOUBLE_EQ(round.villains[1].average->equity, 70);
    // Each villain gets its own pass over the 47 turns, 94 calls in all, and the averages sit in
    // the rows rather than in round.average.
    EXPECT_EQ(fake.calls().size(), 2u * 47u);
    EXPECT_FALSE(round.average);
}

TEST(EquityRuns, EachVillainWithAnEmptyRangeRunsNoChild)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    // At weight 0.0 villain 3 has an empty range, and that stops the whole round: villain 1 has a
    // usable range but is not computed either.
    inputs.villain = Inputs::Each{{{1, comboWeightsOf({"QsQd"})}, {3, comboWeightsOf({"JcJd"}, 0.0)}}};

    const auto round = computeEquityRound(inputs, fake.context());

    EXPECT_TRUE(round.villains.empty());
    EXPECT_FALSE(round.headline);
    EXPECT_TRUE(fake.calls().empty());
}

TEST(EquityRuns, NextCardDealsEveryTurnAndReusesTheHeadlineAsNow)
{
    FakeEngine fake;
    // No villain weight once the ace of spades comes: that card has no entry.
    fake.answer = [](const FakeEngine::Call& call) {
        if (call.board.size() == 4 && call.board[3] == card("As"))
            return EquityResult{};
        // Three board cards mean the present flop, which gets 40. With four, the turn's index is
        // the equity, so an entry can be matched to its card.
        return FakeEngine::usable(call.board.size() == 4 ? call.board[3].index() : 40);
    };
    Inputs inputs = flopRequest();
    inputs.nextCard = Inputs::AgainstEquitysVillain{};
    ThreadPool pool(3);

    const auto round = computeEquityRound(inputs, fake.context(&pool));

    ASSERT_TRUE(round.nextCard);
    ASSERT_TRUE(round.headline);
    EXPECT_EQ(round.nextCard->now, *round.headline);
    // One headline call, then one per candidate turn: now is not computed twice.
    EXPECT_EQ(fake.calls().size(), 1u + 47u);
    // 47 turns are dealt, but As has no usable result. It is left out of the map rather than
    // entered as 0 %.
    EXPECT_EQ(round.nextCard->after.size(), 46u);
    EXPECT_FALSE(round.nextCard->after.contains(card("As")));
    EXPECT_EQ(round.nextCard->after.at(card("3d")), card("3d").index());
}

TEST(EquityRuns, NextCardOnATurnDealsFortySixRivers)
{
    FakeEngine fake;
    Inputs inputs = flopRequest();
    inputs.board = runBoard({"7c", "8d", "2h", "3s"});
    inputs.nextCard = Inputs::AgainstEquitysVillain{};

    const auto result = NextCard::run(inputs, std::nullopt, fake.context());

    ASSERT_TRUE(result);
    // 52 - 4 board - 2 hero = 46 rivers.
    EXPECT_EQ(result->after.size(), 46u);
    // Now computed here, as none was given.
    EXPECT_EQ(fake.calls().size(), 1u + 46u);
}

TEST(EquityRuns, NextCardGivesNothingWhereItCannotRun)
{
    // Starts from a request that can run and breaks one thing in it, so each case fails for its
    // own reason.
    const auto with = [](auto change) {
        Inputs inputs = flopRequest();
        inputs.nextCard = Inputs::AgainstEquitysVillain{};
        change(inputs);
        return inputs;
    };
    // Next Card needs a board of three or four cards, as a fifth leaves nothing to deal. In the
    // last case Ah is both in the hero's hand and dead, which blocks the request.
    for (const auto& [name, inputs] : std::vector<std::pair<const char*, Inputs>>{
             {"no ask", with([](Inputs& i) { i.nextCard.reset(); })},
             {"Unknown card", with([](Inputs& i) { i.blanks = {3}; })},
             {"two-card board", with([](Inputs& i) { i.board.pop_back(); })},
             {"five-card board", with([](Inputs& i) {
                  i.board = runBoard({"7c", "8d", "2h", "3s", "4s"});
              })},
             {"hero range", with([](Inputs& i) { i.hero = Inputs::Range{comboWeightsOf({"AsKs"})}; })},
             {"hero card missing", with([](Inputs& i) {
                  i.hero = Inputs::Hand{card("Ah"), std::nullopt};
              })},
             {"blocked", with([](Inputs& i) { i.dead = cards({"Ah"}); })}}) {
        SCOPED_TRACE(name);
        FakeEngine fake;
        EXPECT_FALSE(NextCard::run(inputs, std::nullopt, fake.context()));
        // Not even the present equity is computed, so the checks have to come before the first
        // engine call.
        EXPECT_TRUE(fake.calls().empty());
    }
}

TEST(EquityRuns, NextCardNowComesFromTheEachVillainRowOnTheSameRangeOnly)
{
    Inputs inputs = flopRequest();
    const ComboWeights villain2 = comboWeightsOf({"JcJd"});
    inputs.villain = Inputs::Each{{{1, comboWeightsOf({"QsQd"})}, {2, villain2}}};
    // The ask names seat 2 with the very range of the second row, so that row's 70 can serve as
    // now.
    inputs.nextCard = Inputs::Against{Inputs::VillainRange{2, villain2}};
    EquityRoundResult round;
    round.villains = {{1, FakeEngine::usable(30), std::nullopt}, {2, FakeEngine::usable(70), std::nullopt}};

    const auto now = NextCard::nowFromRound(round, inputs);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->equity, 70);

    // Same seat, but with TcTd added: the seat alone is no match, since the 70 was computed
    // against other combinations.
    inputs.nextCard = Inputs::Against{Inputs::VillainRange{2, comboWeightsOf({"JcJd", "TcTd"})}};
    EXPECT_FALSE(NextCard::nowFromRound(round, inputs));

    // Through the round: the differing range costs one calculation of now of its own.
    FakeEngine fake;
    computeEquityRound(inputs, fake.context());
    // Two villain rows, one calculation of now and 47 turns make 50 calls.
    EXPECT_EQ(fake.calls().size(), 2u + 1u + 47u);
}

TEST(EquityRuns, NextCardInputsTakeTheAskedSideOrTheFirstOpponent)
{
    Inputs inputs = flopRequest();
    // The first entry of the list is taken, here seat 2, whatever its seat number.
    inputs.villain = Inputs::Each{{{2, comboWeightsOf({"QsQd"})}, {3, comboWeightsOf({"JcJd"})}}};
    inputs.nextCard = Inputs::AgainstEquitysVillain{};
    Inputs nc = nextCardInputs(inputs);
    EXPECT_EQ(nc.villain, (Inputs::VillainSide{Inputs::VillainRange{2, comboWeightsOf({"QsQd"})}}));
    // The ask is cleared, so the derived request is a plain equity question that asks for no
    // further Next Card.
    EXPECT_FALSE(nc.nextCard);

    // An empty list has no first opponent, so the villain becomes a default range.
    inputs.villain = Inputs::Each{};
    EXPECT_EQ(nextCardInputs(inputs).villain, (Inputs::VillainSide{Inputs::VillainRange{}}));

    // An explicit side wins over Equity's villain, while board and hero pass through unchanged.
    inputs.nextCard = Inputs::Against{Inputs::Hand{card("Qs"), card("Qd")}};
    nc = nextCardInputs(inputs);
    EXPECT_EQ(nc.villain, (Inputs::VillainSide{Inputs::Hand{card("Qs"), card("Qd")}}));
    EXPECT_EQ(nc.board, inputs.board);
    EXPECT_EQ(nc.hero, inputs.hero);
}
