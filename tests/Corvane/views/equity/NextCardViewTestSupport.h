#pragma once

#include "Corvane/equity/EquityLiveModel.h"
#include "Corvane/views/equity/NextCardView.h"
#include "CorvaneCore/base/Executor.h"
#include "tests/Corvane/components/poker/PlayingCardTestSupport.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace corvane::nextcardtest {

using cardtest::card;

// Hero J♥J♦ against a villain range on A♠ 7♦ 2♣, asking for the Next Card grid.
inline EquityCalcInputs flopRequest()
{
    EquityCalcInputs inputs;
    inputs.hero = EquityCalcInputs::Hand{card("Jh"), card("Jd")};
    const std::vector<WeightedCombination> range{{HandCombo(card("Qc"), card("Qd")), 1.0},
                                                 {HandCombo(card("Ks"), card("Kh")), 0.5}};
    inputs.villain = EquityCalcInputs::VillainRange{1, ComboWeights::collecting(range)};
    inputs.board = {card("As"), card("7d"), card("2c")};
    inputs.nextCard = EquityCalcInputs::AgainstEquitysVillain{};
    return inputs;
}

// 52.3% now, and an answer for every card that can come: gains and losses of every size, a few
// unchanged.
inline EquityRoundResult flopAnswers(const EquityCalcInputs& inputs)
{
    CardMask known = inputs.dead;
    for (const Card board : inputs.board)
        known |= board.mask();
    if (const auto* hero = inputs.heroHand()) {
        known |= hero->card1 ? hero->card1->mask() : 0;
        known |= hero->card2 ? hero->card2->mask() : 0;
    }
    NextCardResult run;
    run.now.equity = 52.3;
    for (int index = 0; index < CARD_NB; ++index) {
        const Card next = Card::fromIndex(index);
        if (!(known & next.mask()))
            run.after[next] = 52.3 + double((index * 37) % 41 - 20);
    }
    EquityRoundResult round;
    round.nextCard = run;
    return round;
}

// The seats of a spot with the given number of villains.
inline EquityHeadline::Names seatNames(int villains)
{
    EquityHeadline::Names names{QStringLiteral("Hero"), {}};
    for (int slot = 1; slot <= villains; ++slot)
        names.villains.push_back(
            {slot, QStringLiteral("Villain %1").arg(slot), QStringLiteral("Villain %1 · Seat %1").arg(slot)});
    return names;
}

// A live equity model whose rounds answer at once with flopAnswers.
inline std::unique_ptr<EquityLiveModel> answeringModel(Executor& executor)
{
    return std::make_unique<EquityLiveModel>(
        executor, [](const EquityCalcInputs& inputs, const EquityRunContext&) { return flopAnswers(inputs); },
        AnalyticsRecorder{});
}

// The view's hooks recorded.
struct NextCardCalls {
    std::vector<int> picked;
    std::vector<Card> dealt;
    // Run inside the deal, before it is recorded.
    std::function<void()> duringDeal;
};

inline NextCardView::Inputs recordingInputs(EquityLiveModel& live, int villains, NextCardCalls& calls)
{
    return NextCardView::Inputs{
        .live = live,
        .names = seatNames(villains),
        .villainColor = [](int villain) { return villain == 2 ? Palette::villain2 : Palette::villain1; },
        .onPickVillain = [&calls](int villain) { calls.picked.push_back(villain); },
        .onDeal =
            [&calls](Card dealt) {
                if (calls.duringDeal)
                    calls.duringDeal();
                calls.dealt.push_back(dealt);
            },
    };
}

} // namespace corvane::nextcardtest
