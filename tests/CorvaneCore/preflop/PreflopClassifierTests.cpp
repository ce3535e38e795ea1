/*
 * Checks how PreflopClassifier sorts hole cards in two independent ways. Buckets are an ordered
 * list of named ranges in which the first match wins and a final bucket takes the rest; the
 * strength of a hand follows from its bucket's position. Hand types need no configured classifier
 * and may overlap, so one hand can count under several. Weighted combinations are then summed per
 * bucket, per strength or per type. classBucket() lets the bucket tests speak of whole classes,
 * and typesOf() builds the expected type sets.
 */
#include "CorvaneCore/preflop/PreflopClassifier.h"
#include "CorvaneCore/ranges/HandRange.h"
#include "tests/CorvaneCore/support/RangeTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::cellLabelled;
using corvane::test::combo;
using Bucket = PreflopClassifier::StrengthBucket;
using Strength = PreflopClassifier::Strength;
using HandType = PreflopClassifier::HandType;

namespace {

// The bucket every combination of the class falls in, or -1 when they differ.
int classBucket(const PreflopClassifier& classifier, const std::string& label)
{
    // The first combination sets the bucket that the others must match. Bucket indices start at 0,
    // so -1 equals no expected value and a class split between buckets fails the comparison.
    const auto combos = cellLabelled(label).allCombos();
    const int bucket = classifier.bucketIndex(combos.front());
    for (const HandCombo& c : combos)
        if (classifier.bucketIndex(c) != bucket)
            return -1;
    return bucket;
}

// Each type sits at the position of its enum value, so the order of the list does not matter and
// an empty list gives the empty set.
PreflopClassifier::HandTypes typesOf(std::initializer_list<HandType> list)
{
    PreflopClassifier::HandTypes types;
    for (HandType t : list)
        types.set(static_cast<std::size_t>(t));
    return types;
}

} // namespace

TEST(PreflopClassifier, HasItsConstants)
{
    EXPECT_EQ(PreflopClassifier::defaultPremium, "QQ+, AKs, AKo");
    EXPECT_EQ(PreflopClassifier::defaultPlayable,
              "22+, A2s+, ATo+, K9s+, KJo+, Q9s+, QJo, J9s+, JTo, T8s+, 97s+, 87s, 76s, 65s, 54s");
    EXPECT_EQ(PreflopClassifier::minBuckets, 2);
    EXPECT_EQ(PreflopClassifier::maxBuckets, 8);
    // Only four ranges are listed; the fifth tier is the rest bucket, whose name is passed to the
    // constructor separately. The ranges overlap on purpose of the first-match rule: 22+ in the
    // last one still names every pair, but those from 66 up are claimed earlier.
    const std::vector<Bucket> fiveTier{
        {"Premium", "JJ+, AKs, AKo"},
        {"Strong", "99+, ATs+, AQo, KQs, KJs, QJs, JTs"},
        {"Playable", "66+, A7s+, ATo+, KQo, KJo, QJo, KTs, QTs, J9s, T9s"},
        {"Speculative", "22+, A2s+, K2s+, Q8s+, J8s+, T8s+, 98s, 87s, 76s, 65s, 54s, JTo, T9o"},
    };
    EXPECT_EQ(PreflopClassifier::defaultFiveTier(), fiveTier);
    // Buckets with the same name but different ranges are not equal.
    EXPECT_NE((Bucket{"Premium", "QQ+"}), (Bucket{"Premium", "KK+"}));

    EXPECT_EQ(rawValue(Strength::premium), "premium");
    EXPECT_EQ(rawValue(Strength::trash), "trash");
    EXPECT_EQ(allStrengths.back(), Strength::trash);
    EXPECT_EQ(rawValue(HandType::premiumPair), "premiumPair");
    EXPECT_EQ(rawValue(HandType::wheelAce), "wheelAce");
    EXPECT_EQ(allHandTypes.back(), HandType::offsuitConnector);
}

TEST(PreflopClassifier, PutsEachClassInTheFirstBucketNamingIt)
{
    const PreflopClassifier fiveTier(PreflopClassifier::defaultFiveTier(), "Trash");
    // With no buckets given, the classifier supplies a Premium one itself, so there are still the
    // two buckets that minBuckets asks for. The cases below show it holding QQ+, AKs and AKo, with
    // JJ and AQs left to the rest.
    const PreflopClassifier fallback(std::vector<Bucket>{}, "Rest");
    EXPECT_EQ(fiveTier.bucketCount(), 5);
    EXPECT_EQ(fiveTier.bucketNames(),
              (std::vector<std::string>{"Premium", "Strong", "Playable", "Speculative", "Trash"}));
    EXPECT_EQ(fallback.bucketCount(), 2);
    EXPECT_EQ(fallback.bucketNames(), (std::vector<std::string>{"Premium", "Rest"}));

    struct Case {
        const PreflopClassifier* classifier;
        const char* label;
        int bucket;
    };
    // AQo lies in Strong and also within ATo+ of Playable, and the earlier bucket gets it. A9o
    // falls just below ATo+ and is named by no other range, so it ends in the rest bucket at index
    // 4.
    const Case cases[] = {
        {&fiveTier, "QQ", 0},  {&fiveTier, "JJ", 0},  {&fiveTier, "AKo", 0}, {&fiveTier, "TT", 1},
        {&fiveTier, "99", 1},  {&fiveTier, "AQo", 1}, {&fiveTier, "88", 2},  {&fiveTier, "77", 2},
        {&fiveTier, "ATo", 2}, {&fiveTier, "55", 3},  {&fiveTier, "22", 3},  {&fiveTier, "K2s", 3},
        {&fiveTier, "72o", 4}, {&fiveTier, "A9o", 4}, {&fallback, "AA", 0},  {&fallback, "KK", 0},
        {&fallback, "QQ", 0},  {&fallback, "AKs", 0}, {&fallback, "AKo", 0}, {&fallback, "JJ", 1},
        {&fallback, "AQs", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(classBucket(*c.classifier, c.label), c.bucket);
    }
}

TEST(PreflopClassifier, KeepsSevenNamedBucketsAtMost)
{
    std::vector<Bucket> ten;
    const char* names[] = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"};
    const char* ranges[] = {"AA", "KK", "QQ", "JJ", "TT", "99", "88", "77", "66", "55"};
    for (int i = 0; i < 10; ++i)
        ten.push_back({names[i], ranges[i]});
    const PreflopClassifier classifier(ten, "Rest");
    // maxBuckets counts the rest bucket too, which leaves room for seven named ones. B7, B8 and B9
    // are dropped, and their hands go to the rest: 77 and 55 both land at index 7.
    EXPECT_EQ(classifier.bucketCount(), 8);
    EXPECT_EQ(classifier.bucketNames(), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4", "B5", "B6", "Rest"}));
    EXPECT_EQ(classBucket(classifier, "88"), 6);
    EXPECT_EQ(classBucket(classifier, "77"), 7);
    EXPECT_EQ(classBucket(classifier, "55"), 7);

    // Both sides of the limit: eight named buckets lose one and seven all fit, so each gives eight
    // in total.
    const std::vector<Bucket> eight(ten.begin(), ten.begin() + 8);
    EXPECT_EQ(PreflopClassifier(eight, "Rest").bucketCount(), 8);
    const std::vector<Bucket> seven(ten.begin(), ten.begin() + 7);
    EXPECT_EQ(PreflopClassifier(seven, "Rest").bucketCount(), 8);
}

TEST(PreflopClassifier, EarlierBucketsClaimAndWeightsPlayNoPart)
{
    // Seven buckets, the most that are kept, so none is lost to the limit. Names need not be
    // unique, since the index identifies a bucket, and a range that cannot be read leaves its
    // bucket in place so that later indices do not shift. KK appears twice and stays with Kings,
    // leaving only QQ for Again.
    const std::vector<Bucket> buckets{
        {"Empty", ""},       {"Kings", "KK, AKs"}, {"Broken", "X?+"}, {"Again", "KK, QQ"},
        {"Half", "AKo:0.5"}, {"Same", "JJ"},       {"Same", "TT"},
    };
    const PreflopClassifier classifier(buckets, "Rest");
    EXPECT_EQ(classifier.bucketCount(), 8);
    EXPECT_EQ(classifier.bucketNames()[0], "Empty");
    EXPECT_EQ(classifier.bucketNames()[5], "Same");
    EXPECT_EQ(classifier.bucketNames()[6], "Same");
    EXPECT_EQ(classBucket(classifier, "KK"), 1);
    EXPECT_EQ(classBucket(classifier, "QQ"), 3);
    EXPECT_EQ(classBucket(classifier, "AKo"), 4);
    EXPECT_EQ(classBucket(classifier, "TT"), 6);
    EXPECT_EQ(classBucket(classifier, "AA"), 7);

    // Nothing falls into the empty and the unreadable bucket.
    HandRange all;
    // Every combination enters with weight 1, so the totals below are plain counts and can be
    // compared exactly.
    all.selectAll();
    const auto full = classifier.bucketTotals(all.allWeightedCombos());
    EXPECT_EQ(full[0], 0.0);
    EXPECT_EQ(full[2], 0.0);
    EXPECT_EQ(full[1], 10.0);
    // All 12 combinations of AKo, not 6: the 0.5 in the range text decides neither membership nor
    // the sum. Only the weights passed to bucketTotals() count.
    EXPECT_EQ(full[4], 12.0);
    // What the named buckets leave over: KK 6, AKs 4, QQ 6, AKo 12, JJ 6 and TT 6 are taken, and
    // 1286 remain.
    EXPECT_EQ(full[7], 1326.0 - 6 - 4 - 6 - 12 - 6 - 6);
}

TEST(PreflopClassifier, MapsBucketsToStrengths)
{
    // With one named bucket there is no middle: index 0 is premium and the last index is trash, so
    // nothing can be playable.
    const PreflopClassifier single(std::vector<Bucket>{{"Top", "AA"}}, "Rest");
    EXPECT_EQ(single.strength(combo("AhAs")), Strength::premium);
    EXPECT_EQ(single.strength(combo("KhKs")), Strength::trash);

    const PreflopClassifier two(PreflopClassifier::defaultPremium, PreflopClassifier::defaultPlayable);
    EXPECT_EQ(two.bucketNames(), (std::vector<std::string>{"Premium", "Playable", "Trash"}));
    struct Case {
        const char* combo;
        Strength strength;
    };
    // AcKc and QdQh also match the playable range, through A2s+ and 22+, but premium is asked
    // first. AsTd is the lowest offsuit ace in ATo+, and As9d just misses it.
    const Case cases[] = {
        {"AcKc", Strength::premium},  {"QdQh", Strength::premium},  {"JdJh", Strength::playable},
        {"5h4h", Strength::playable}, {"AsTd", Strength::playable}, {"As9d", Strength::trash},
        {"7h2c", Strength::trash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        EXPECT_EQ(two.strength(combo(c.combo)), c.strength);
    }
}

TEST(PreflopClassifier, SumsWeightsPerBucketAndStrength)
{
    const PreflopClassifier classifier(PreflopClassifier::defaultPremium, PreflopClassifier::defaultPlayable);
    // Without any combinations, each bucket and each strength still has its entry at 0, so callers
    // can read them without checking that they exist.
    EXPECT_EQ(classifier.bucketTotals({}), std::vector<double>(3, 0.0));
    EXPECT_EQ(classifier.strengthTotals({}),
              (std::map<Strength, double>{{Strength::premium, 0}, {Strength::playable, 0}, {Strength::trash, 0}}));

    // Premium collects 0.5 + 0.25 + 0.125 = 0.875 from aces and AcKc. These weights are exact in
    // binary, which is why the sums can be compared without a tolerance.
    const std::vector<std::pair<HandCombo, double>> combos{
        {combo("AhAs"), 0.5}, {combo("AcKc"), 0.25}, {combo("JdJh"), 1.0},
        {combo("7h2c"), 0.0}, {combo("7d2c"), 0.75}, {combo("AcAd"), 0.125},
    };
    EXPECT_EQ(classifier.bucketTotals(combos), (std::vector<double>{0.875, 1.0, 0.75}));
    EXPECT_EQ(
        classifier.strengthTotals(combos),
        (std::map<Strength, double>{{Strength::premium, 0.875}, {Strength::playable, 1.0}, {Strength::trash, 0.75}}));
}

TEST(PreflopClassifier, GivesHandTypesByTheirRules)
{
    struct Case {
        const char* combo;
        PreflopClassifier::HandTypes types;
    };
    // The cases sit at the edges of the rules. An ace counts as premium with a ten or better and
    // as middle with 6 to 9, while the wheel cases pair it with a suited 5 or 2. Connectors need
    // neighbouring ranks, with the ace only high: AsKs is one, Ac2c is not. Pairs split at QQ and
    // 77 and get no broadway or ace type, even AhAs. Hands such as Ks9s may have no type at all.
    const Case cases[] = {
        {"AsKs",
         typesOf({HandType::suitedBroadway, HandType::suitedAce, HandType::premiumAce, HandType::suitedConnector})},
        {"AsKh",
         typesOf({HandType::offsuitBroadway, HandType::offsuitAce, HandType::premiumAce, HandType::offsuitConnector})},
        {"QhJh", typesOf({HandType::suitedBroadway, HandType::suitedConnector})},
        {"Ad5d", typesOf({HandType::suitedAce, HandType::wheelAce})},
        {"Ac2c", typesOf({HandType::suitedAce, HandType::wheelAce})},
        {"Ac6h", typesOf({HandType::offsuitAce, HandType::middleAce})},
        {"Ac9h", typesOf({HandType::offsuitAce, HandType::middleAce})},
        {"AcTh", typesOf({HandType::offsuitBroadway, HandType::offsuitAce, HandType::premiumAce})},
        {"Tc9h", typesOf({HandType::offsuitConnector})},
        {"3c2c", typesOf({HandType::suitedConnector})},
        {"KsTd", typesOf({HandType::offsuitBroadway})},
        {"7h2c", typesOf({})},
        {"Ks9s", typesOf({})},
        {"AhAs", typesOf({HandType::premiumPair})},
        {"QhQs", typesOf({HandType::premiumPair})},
        {"JhJs", typesOf({HandType::middlePair})},
        {"7h7s", typesOf({HandType::middlePair})},
        {"6h6s", typesOf({HandType::lowPair})},
        {"2h2s", typesOf({HandType::lowPair})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        EXPECT_EQ(PreflopClassifier::types(combo(c.combo)), c.types);
    }
}

TEST(PreflopClassifier, SumsWeightsPerHandType)
{
    // Unlike the bucket and strength totals, this map starts empty and holds only types that occur
    // in the input.
    EXPECT_TRUE(PreflopClassifier::typeTotals({}).empty());
    const std::vector<std::pair<HandCombo, double>> combos{
        {combo("7h2c"), 1.0},
        {combo("AsKs"), 0.5},
        {combo("AhKh"), 0.25},
        {combo("Ad5d"), 0.0},
    };
    // AsKs and AhKh add their 0.75 to each of their four types, so the entries sum to more than
    // the weight put in. 7h2c has no type and leaves no trace despite its weight of 1, while Ad5d
    // creates the wheelAce entry although it weighs 0.
    EXPECT_EQ(PreflopClassifier::typeTotals(combos), (std::map<HandType, double>{{HandType::suitedBroadway, 0.75},
                                                                                 {HandType::suitedAce, 0.75},
                                                                                 {HandType::premiumAce, 0.75},
                                                                                 {HandType::suitedConnector, 0.75},
                                                                                 {HandType::wheelAce, 0.0}}));
}
