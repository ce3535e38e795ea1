#pragma once

#include "CorvaneCore/cards/HandCombo.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <iterator>

namespace corvane {

// A set of two-card combinations as a 1326-bit set over HandCombo::index(). Inserting is
// one OR, so the categorisation can record members for every combination at no real cost.
// Iteration runs by ascending combo index.
class ComboSet {
public:
    static constexpr int WORD_NB = (COMBO_NB + 63) / 64;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = HandCombo;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = HandCombo;

        Iterator() = default;

        HandCombo operator*() const { return HandCombo::fromIndex(mIndex); }
        Iterator& operator++()
        {
            mIndex = mSet->nextFrom(mIndex + 1);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return mIndex == other.mIndex; }

    private:
        friend class ComboSet;
        Iterator(const ComboSet* set, int index) : mSet(set), mIndex(index) {}

        const ComboSet* mSet = nullptr;
        int mIndex = COMBO_NB;
    };

    constexpr void insert(HandCombo combo) { insertAt(combo.index()); }
    // Inserts the combination with dense index 0...1325.
    constexpr void insertAt(int comboIndex)
    {
        assert(comboIndex >= 0 && comboIndex < COMBO_NB);
        mWords[comboIndex / 64] |= std::uint64_t{1} << (comboIndex % 64);
    }

    constexpr bool contains(HandCombo combo) const
    {
        const int i = combo.index();
        return (mWords[i / 64] >> (i % 64)) & 1;
    }

    constexpr int size() const
    {
        int n = 0;
        for (std::uint64_t w : mWords)
            n += std::popcount(w);
        return n;
    }

    constexpr bool isEmpty() const
    {
        for (std::uint64_t w : mWords)
            if (w)
                return false;
        return true;
    }

    Iterator begin() const { return Iterator(this, nextFrom(0)); }
    Iterator end() const { return Iterator(this, COMBO_NB); }

    constexpr bool operator==(const ComboSet&) const = default;

private:
    // The smallest member index at or above from, COMBO_NB when there is none.
    constexpr int nextFrom(int from) const
    {
        for (int w = from / 64; from < COMBO_NB && w < WORD_NB; ++w, from = w * 64) {
            const std::uint64_t bits = mWords[w] & (~std::uint64_t{0} << (from % 64));
            if (bits)
                return w * 64 + std::countr_zero(bits);
        }
        return COMBO_NB;
    }

    std::array<std::uint64_t, WORD_NB> mWords{};
};

} // namespace corvane
