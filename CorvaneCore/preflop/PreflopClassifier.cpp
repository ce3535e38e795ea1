/*
 * Resolves the bucket range strings once, in the constructor, into an array from combo index to
 * bucket, so every later question about a bucket is one array read. The strength is derived from
 * the bucket index, and the bucket and strength totals add weights through those lookups. Hand
 * types take another path: they come from ranks and suits alone, so they need no instance and
 * ignore the buckets.
 */
#include "CorvaneCore/preflop/PreflopClassifier.h"

#include "CorvaneCore/ranges/RangeStringCodec.h"

#include <algorithm>

namespace corvane {

const std::vector<PreflopClassifier::StrengthBucket>& PreflopClassifier::defaultFiveTier()
{
    static const std::vector<StrengthBucket> buckets{
        {"Premium", "JJ+, AKs, AKo"},
        {"Strong", "99+, ATs+, AQo, KQs, KJs, QJs, JTs"},
        {"Playable", "66+, A7s+, ATo+, KQo, KJo, QJo, KTs, QTs, J9s, T9s"},
        {"Speculative", "22+, A2s+, K2s+, Q8s+, J8s+, T8s+, 98s, 87s, 76s, 65s, 54s, JTo, T9o"},
    };
    return buckets;
}

PreflopClassifier::PreflopClassifier(std::span<const StrengthBucket> buckets, std::string remainderName)
{
    // Declared outside the if because the span only refers to it; it must live until the loop
    // below has read it.
    const StrengthBucket fallback{"Premium", std::string(defaultPremium)};
    if (buckets.empty())
        buckets = std::span(&fallback, 1);
    // One place of the eight is kept for the remainder, so at most seven named buckets get
    // through.
    buckets = buckets.first(std::min<std::size_t>(buckets.size(), maxBuckets - 1));

    // This value serves both as the remainder's index and as the mark for a combination not yet
    // claimed. No named bucket can equal it, since b stays below buckets.size().
    const auto remainder = static_cast<std::uint8_t>(buckets.size());
    mBucketOf.fill(remainder);
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        // Every combination the string names claims its place, whatever its weight.
        RangeStringCodec::parse(buckets[b].range).forEach([&](const HandCombo& combo, double) {
            // Only unclaimed places are written, so list order decides overlaps: AKs, named by
            // "Premium", stays in bucket 0 although "Strong" also covers it with ATs+.
            if (mBucketOf[combo.index()] == remainder)
                mBucketOf[combo.index()] = static_cast<std::uint8_t>(b);
        });
        mBucketNames.push_back(buckets[b].name);
    }
    mBucketNames.push_back(std::move(remainderName));
}

PreflopClassifier::PreflopClassifier(std::string_view premium, std::string_view playable)
    : PreflopClassifier(
          std::vector<StrengthBucket>{{"Premium", std::string(premium)}, {"Playable", std::string(playable)}}, "Trash")
{
}

std::vector<double> PreflopClassifier::bucketTotals(WeightedCombos combos) const
{
    std::vector<double> totals(bucketCount(), 0.0);
    for (const auto& [combo, weight] : combos)
        totals[bucketIndex(combo)] += weight;
    return totals;
}

PreflopClassifier::Strength PreflopClassifier::strength(const HandCombo& combo) const
{
    const int index = bucketIndex(combo);
    // At least one named bucket exists, so the count is 2 or more and index 0 is never the
    // remainder.
    if (index == bucketCount() - 1)
        return Strength::trash;
    return index == 0 ? Strength::premium : Strength::playable;
}

std::map<PreflopClassifier::Strength, double> PreflopClassifier::strengthTotals(WeightedCombos combos) const
{
    // Seeded with zeros so that a strength without combinations still appears, unlike in
    // typeTotals.
    std::map<Strength, double> totals{{Strength::premium, 0.0}, {Strength::playable, 0.0}, {Strength::trash, 0.0}};
    for (const auto& [combo, weight] : combos)
        totals[strength(combo)] += weight;
    return totals;
}

PreflopClassifier::HandTypes PreflopClassifier::types(const HandCombo& combo)
{
    HandTypes types;
    auto add = [&types](HandType type) { types.set(static_cast<std::size_t>(type)); };
    // The tests below rely on card1 holding the higher rank; the ace counts 14.
    const int high = rawValue(combo.card1().rank());
    const int low = rawValue(combo.card2().rank());
    if (high == low) {
        // QQ and up are premium, 77 to JJ middle, 22 to 66 low.
        add(high >= 12 ? HandType::premiumPair : high >= 7 ? HandType::middlePair : HandType::lowPair);
        return types;
    }
    const bool suited = combo.isSuited();
    if (low >= 10)
        add(suited ? HandType::suitedBroadway : HandType::offsuitBroadway);
    // The groups overlap on purpose of the tests: AKs gets suitedBroadway, suitedAce, premiumAce
    // and suitedConnector. A2s is no connector, as 14 - 2 is 12.
    if (high == 14) {
        add(suited ? HandType::suitedAce : HandType::offsuitAce);
        add(low >= 10 ? HandType::premiumAce : low >= 6 ? HandType::middleAce : HandType::wheelAce);
    }
    if (high - low == 1)
        add(suited ? HandType::suitedConnector : HandType::offsuitConnector);
    return types;
}

std::map<PreflopClassifier::HandType, double> PreflopClassifier::typeTotals(WeightedCombos combos)
{
    std::map<HandType, double> totals;
    for (const auto& [combo, weight] : combos) {
        const HandTypes t = types(combo);
        for (HandType type : allHandTypes)
            if (has(t, type))
                totals[type] += weight;
    }
    return totals;
}

} // namespace corvane
