/*
 * Runs the equity calculator and the hand evaluator on fixed inputs and hashes their results into
 * a single value. engineSignature builds the ranges and boards, hands each result to a Checksum
 * and returns its final state. The hash depends on order, so adding, dropping or moving a run or a
 * hashed field changes the value even when the engine's results are the same.
 */
#pragma once

// Fixed, seeded engine runs folded into one number. A change meant only to make the engine
// faster must leave it as it is; EquityBench prints it and a test holds it.

#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/cards/Card.h"
#include "CorvaneCore/cards/Deck.h"
#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace corvane::signature {

// FNV-1a over 64-bit words.
class Checksum {
public:
    // Takes the word's bytes lowest first by shifting, so the value does not depend on the
    // machine's byte order. The multiplication is meant to wrap modulo 2^64.
    void add(std::uint64_t word)
    {
        for (int i = 0; i < 8; ++i) {
            mHash ^= (word >> (8 * i)) & 0xFF;
            mHash *= 0x100000001B3ull;
        }
    }

    // Hashes the exact bit pattern, so a change in the last bit of a sum shows, and 0.0 differs
    // from -0.0.
    void add(double value) { add(std::bit_cast<std::uint64_t>(value)); }

    void add(const EquityResult& r)
    {
        for (double v : {r.equity, r.win, r.tie, r.loss, r.combos})
            add(v);
        add(std::uint64_t(r.isMonteCarlo));
        for (int i = 0; i < EQUITY_BUCKET_NB; ++i) {
            add(std::uint64_t(r.equityDistribution[std::size_t(i)]));
            add(r.weightedDistribution[std::size_t(i)]);
        }
        // The order of perCombo is part of the value, so an engine change that only reorders these
        // entries still alters the checksum.
        for (const VillainComboEquity& e : r.perCombo) {
            add(std::uint64_t(e.combo.index()));
            add(e.weight);
            add(std::uint64_t(e.wins));
            add(std::uint64_t(e.ties));
            add(std::uint64_t(e.runouts));
        }
    }

    std::uint64_t value() const { return mHash; }

private:
    std::uint64_t mHash = 0xCBF29CE484222325ull;
};

using Combos = std::vector<std::pair<HandCombo, double>>;

// Each text must be one that Card::from accepts, because the optional is dereferenced unchecked.
inline std::vector<Card> cards(std::initializer_list<const char*> texts)
{
    std::vector<Card> result;
    for (const char* t : texts)
        result.push_back(*Card::from(t));
    return result;
}

inline HandCombo combo(const char* a, const char* b)
{
    return HandCombo(*Card::from(a), *Card::from(b));
}

// Every combination, with weights that are not all equal and not all exact binary fractions,
// so the weighted draws meet rounding.
inline Combos unevenRange(int stride)
{
    Combos result;
    // Takes every stride-th index and gives multiples of 7 weight zero, so empty entries are
    // exercised too. With stride 3, indexes 0, 3, 6 and 9 get about 0, 0.4, 0.7 and 1.0.
    for (int i = 0; i < COMBO_NB; i += stride)
        result.emplace_back(HandCombo::fromIndex(i), i % 7 == 0 ? 0.0 : 0.1 * double(1 + i % 10));
    return result;
}

inline Combos everyCombo()
{
    Combos all;
    for (int i = 0; i < COMBO_NB; ++i)
        all.emplace_back(HandCombo::fromIndex(i), 1.0);
    return all;
}

// The checksum of the fixed runs: exact and sampled Hero-against-range runs on every street,
// range-against-range runs, and the evaluator on seeded random seven-card hands.
inline std::uint64_t engineSignature()
{
    Checksum sum;
    const Combos uneven = unevenRange(3);
    const Combos all = everyCombo();
    const HandCombo hero = combo("As", "Ks");
    const std::vector<Card> flop = cards({"Qh", "7c", "2d"});
    const std::vector<Card> none;

    Xoshiro256 generator(2024);
    sum.add(EquityCalculator::equity(combo("As", "Ah"), Combos{{combo("Ks", "Kh"), 1.0}}, none, none, generator));
    sum.add(
        EquityCalculator::equity(combo("7d", "6d"), Combos{{combo("Ac", "Kc"), 0.5}}, none, cards({"2d"}), generator));
    // The full range includes combinations that share a card with Hero, so the handling of such
    // clashes enters the sum.
    sum.add(EquityCalculator::equity(hero, all, none, none, generator));
    sum.add(EquityCalculator::equity(hero, uneven, none, cards({"Qd"}), generator));
    // Boards of two cards and, in the next run, one card cover partly dealt flops.
    sum.add(EquityCalculator::equity(hero, uneven, cards({"Td", "9d"}), none, generator));
    sum.add(EquityCalculator::equity(hero, uneven, cards({"Jc"}), none, generator));
    sum.add(EquityCalculator::equity(hero, uneven, flop, none, generator));
    sum.add(EquityCalculator::equity(combo("9h", "8h"), all, cards({"Th", "7h", "2c", "Jd"}), none, generator));
    // With five board cards nothing is left to deal.
    sum.add(EquityCalculator::equity(hero, uneven, cards({"Th", "7h", "2c", "Jd", "3h"}), none, generator));
    sum.add(EquityCalculator::equityRvR(uneven, unevenRange(5), none, none, generator));
    sum.add(EquityCalculator::equityRvR(unevenRange(4), uneven, flop, cards({"Ad"}), generator));
    sum.add(EquityCalculator::equityRvR(uneven, uneven, cards({"Th", "7h", "2c", "Jd"}), none, generator));
    // Puts a single combination through the range-against-range path, with the same hand and range
    // as some of the runs above.
    sum.add(EquityCalculator::equityRvR(Combos{{hero, 1.0}}, uneven, none, none, generator));

    // A separate generator with its own seed keeps the dealt hands independent of how many numbers
    // the equity runs draw.
    Xoshiro256 deal(7);
    for (int h = 0; h < 1 << 16; ++h) {
        // Each hand starts from the ordered deck, so it depends only on the numbers drawn for it
        // and not on earlier swaps.
        std::array<Card, CARD_NB> deck = Deck::all;
        // A shuffle stopped after seven places: place i swaps with one from i to 51, so the first
        // draw chooses among 52 cards and the seventh among 46, and no card repeats.
        for (int i = 0; i < 7; ++i)
            std::swap(deck[std::size_t(i)], deck[std::size_t(i) + deal.next() % std::uint64_t(CARD_NB - i)]);
        const std::span<const Card> hand(deck.data(), 7);
        // The first two cards serve as the holding and the other five as the board.
        sum.add(std::uint64_t(pack(HandEvaluator::evaluate(hand.first(2), hand.subspan(2)))));
    }
    return sum.value();
}

} // namespace corvane::signature
