#pragma once

#include "CorvaneCore/cards/CardMask.h"
#include "CorvaneCore/eval/EvalHand.h"
#include "CorvaneCore/eval/HandEvaluator.h"

#include <array>
#include <cstdint>

namespace corvane {

// The two hands of each showdown of a batch of sampled runouts, ranked in stages: every hand's
// key word first, then all their table reads in one loop, then the few flushes. Ranked one
// showdown after the other, each hand's reads waited on the key work before them; apart, the
// reads of many hands overlap.
template<int SIZE>
class ShowdownRanks {
public:
    // The key word that the cards of a mask add to a hand's, and the mask, for up to seven cards.
    struct Cards {
        std::uint64_t key = 0;
        CardMask mask = 0;

        // A board's hand: its key word whole, with the empty hand's start, as the players'
        // cards are added to it.
        static Cards of(const EvalHand& board) { return {board.key(), board.cards()}; }

        // Adds the key of the card of a one-card mask; the caller adds the dealt cards to the
        // mask at once.
        void addKey(CardMask card) { key += EvalHand::keyOf(lowestCard(card)); }
    };

    // Showdown i's hands: the board's key word with both its cards' key and mask, and what each
    // player's two cards add (see Cards). Every set showdown below the count passed to rank()
    // must be set.
    void set(int i, const Cards& board, const Cards& hero, const Cards& villain)
    {
        put(2 * i, board.key + hero.key, board.mask | hero.mask);
        put(2 * i + 1, board.key + villain.key, board.mask | villain.mask);
    }

    // Ranks the hands of showdowns 0 to n - 1.
    void rank(const HandEvaluatorTables& t, int n)
    {
        // The table reads of many hands are in flight at once. Every hand is noted as a possible
        // flush and the count moves on only for one, so the rare flush costs no branch.
        int flushes = 0;
        for (std::size_t j = 0; j < std::size_t(2 * n); ++j) {
            const std::uint64_t key = mKeys[j];
            mRanks[j] = HandEvaluator::rank7IgnoringSuits(t, key);
            mFlushes[std::size_t(flushes)] = std::uint8_t(j);
            flushes += (key & EvalHand::FLUSH_BITS) != 0;
        }
        for (int f = 0; f < flushes; ++f) {
            const std::size_t j = mFlushes[std::size_t(f)];
            mRanks[j] = HandEvaluator::detail::flushRank(t, mKeys[j], mCards[j]);
        }
    }

    HandRank hero(int i) const { return mRanks[std::size_t(2 * i)]; }
    HandRank villain(int i) const { return mRanks[std::size_t(2 * i + 1)]; }

private:
    void put(int j, std::uint64_t key, CardMask cards)
    {
        mKeys[std::size_t(j)] = key;
        mCards[std::size_t(j)] = cards;
    }

    static_assert(2 * SIZE <= 256, "hand positions are held in a byte");

    alignas(64) std::array<std::uint64_t, 2 * SIZE> mKeys{};
    std::array<CardMask, 2 * SIZE> mCards{};
    std::array<HandRank, 2 * SIZE> mRanks{};
    std::array<std::uint8_t, 2 * SIZE> mFlushes{};
};

} // namespace corvane
