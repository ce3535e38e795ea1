#pragma once

#include "CorvaneCore/cards/HandCombo.h"
#include "CorvaneCore/ranges/HandRange.h"

#include <array>
#include <cassert>
#include <unordered_map>
#include <vector>

namespace corvane {

// A range with one weight per two-card combination, held densely by HandCombo::index().
// A combination has an entry when its weight is above 0; every weight lies in (0, 1],
// absent ones read 0. Copying is one 10 KB block, so the type is passed by value freely.
class WeightedRange {
public:
    WeightedRange() = default;

    // Takes combinations in normal form; weights are clamped, those not above 0 left out.
    explicit WeightedRange(const std::unordered_map<HandCombo, double>& weights);

    // The grid's weighted combinations, each at its class's weight.
    explicit WeightedRange(const HandRange& handRange);

    // The weight rule of this type: below 0 and NaN give 0, above 1 (+infinity too) gives 1.
    static constexpr double clamp(double weight) { return clampWeight(weight); }

    double operator[](const HandCombo& combo) const { return mWeights[combo.index()]; }
    double weightAt(int comboIndex) const { return mWeights[comboIndex]; }

    // Clamps the weight, then stores it, or removes the entry when it is not above 0.
    void set(const HandCombo& combo, double weight) { setAt(combo.index(), weight); }
    void setAt(int comboIndex, double weight);

    bool isEmpty() const { return mSize == 0; }
    int size() const { return mSize; }

    // All 1326 weights by combo index, 0 for combinations without an entry.
    const std::array<double, COMBO_NB>& weights() const { return mWeights; }

    // The combinations with an entry, by ascending combo index.
    std::vector<HandCombo> combos() const;

    // Calls f(combo, weight) for each entry, by ascending combo index.
    template<typename F>
    void forEach(F&& f) const
    {
        for (int i = 0; i < COMBO_NB; ++i)
            if (mWeights[i] > 0)
                f(HandCombo::fromIndex(i), mWeights[i]);
    }

    // A new grid, not persisted, whose cells hold the mean weight of their combinations.
    HandRange toHandRange() const;

    // The same combinations with exactly equal weights.
    bool operator==(const WeightedRange& other) const { return mWeights == other.mWeights; }

private:
    bool isValid() const;

    std::array<double, COMBO_NB> mWeights{};
    int mSize = 0;
};

inline void WeightedRange::setAt(int comboIndex, double weight)
{
    const double stored = clamp(weight);
    mSize += (stored > 0) - (mWeights[comboIndex] > 0);
    mWeights[comboIndex] = stored;
    assert(isValid());
}

} // namespace corvane
