#pragma once

#include "CorvaneCore/base/RawValueTable.h"
#include "CorvaneCore/cards/HandCombo.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

// Sorts combinations into named preflop strength buckets written as range strings (the
// first bucket naming a combination wins, a remainder takes the rest) and into fixed hand
// types, and sums weighted combinations per bucket, strength and type. Immutable once built.
class PreflopClassifier {
public:
    struct StrengthBucket {
        std::string name;
        std::string range;

        bool operator==(const StrengthBucket&) const = default;
    };

    enum class Strength { premium, playable, trash };

    enum class HandType {
        premiumPair,
        middlePair,
        lowPair,
        suitedBroadway,
        offsuitBroadway,
        suitedAce,
        offsuitAce,
        premiumAce,
        middleAce,
        wheelAce,
        suitedConnector,
        offsuitConnector
    };

    static constexpr int HAND_TYPE_NB = 12;

    // One bit per HandType, at the type's position in declaration order.
    using HandTypes = std::bitset<HAND_TYPE_NB>;

    using WeightedCombos = std::span<const std::pair<HandCombo, double>>;

    static constexpr std::string_view defaultPremium = "QQ+, AKs, AKo";
    static constexpr std::string_view defaultPlayable =
        "22+, A2s+, ATo+, K9s+, KJo+, Q9s+, QJo, J9s+, JTo, T8s+, 97s+, 87s, 76s, 65s, 54s";
    // Bucket counts, the remainder included.
    static constexpr int minBuckets = 2;
    static constexpr int maxBuckets = 8;

    // Four named buckets; the caller's remainder makes the fifth.
    static const std::vector<StrengthBucket>& defaultFiveTier();

    // Keeps at most the first seven buckets; an empty list stands for one "Premium" bucket.
    PreflopClassifier(std::span<const StrengthBucket> buckets, std::string remainderName);
    // The buckets "Premium" and "Playable" and the remainder "Trash".
    PreflopClassifier(std::string_view premium, std::string_view playable);

    // The named buckets' names, then the remainder's.
    const std::vector<std::string>& bucketNames() const { return mBucketNames; }
    int bucketCount() const { return int(mBucketNames.size()); }

    // The first bucket naming the combination, or the remainder's index (bucketCount() - 1).
    int bucketIndex(const HandCombo& combo) const { return mBucketOf[combo.index()]; }

    // The weights summed per bucket, the remainder last; weights are added unchanged.
    std::vector<double> bucketTotals(WeightedCombos combos) const;

    // Premium for bucket 0, trash for the remainder, playable for the buckets between.
    Strength strength(const HandCombo& combo) const;
    // All three strengths, each with its summed weight.
    std::map<Strength, double> strengthTotals(WeightedCombos combos) const;

    static HandTypes types(const HandCombo& combo);
    // The weights summed per type; a combination of several types counts in each, and a
    // type no combination has is absent.
    static std::map<HandType, double> typeTotals(WeightedCombos combos);

private:
    std::vector<std::string> mBucketNames;
    // Bucket index by combo index: the bucket sets are disjoint, so one lookup answers.
    std::array<std::uint8_t, COMBO_NB> mBucketOf{};
};

inline constexpr auto strengthTexts = rawValueTable<PreflopClassifier::Strength>("premium", "playable", "trash");
inline constexpr std::array<PreflopClassifier::Strength, 3> allStrengths = strengthTexts.cases();

constexpr std::string_view rawValue(PreflopClassifier::Strength strength)
{
    return strengthTexts.text(strength);
}

inline constexpr auto handTypeTexts = rawValueTable<PreflopClassifier::HandType>(
    "premiumPair", "middlePair", "lowPair", "suitedBroadway", "offsuitBroadway", "suitedAce", "offsuitAce",
    "premiumAce", "middleAce", "wheelAce", "suitedConnector", "offsuitConnector");
static_assert(handTypeTexts.texts.size() == PreflopClassifier::HAND_TYPE_NB);
inline constexpr std::array<PreflopClassifier::HandType, PreflopClassifier::HAND_TYPE_NB> allHandTypes =
    handTypeTexts.cases();

constexpr std::string_view rawValue(PreflopClassifier::HandType type)
{
    return handTypeTexts.text(type);
}

inline bool has(PreflopClassifier::HandTypes types, PreflopClassifier::HandType type)
{
    return types.test(static_cast<std::size_t>(type));
}

} // namespace corvane
