/*
 * Fills a filter context's member map, from category key to set of combinations, with the further
 * sets the Analysis reads. The builders that extend a context take it by value and return it, so
 * they chain by moving it along. Order matters where one reads what another stored: sectionSets
 * joins row sets that must already be in the map. categoryWeight then turns a key into a weight,
 * while boardOnlyRows works from the board alone, without a context.
 */
#include "Corvane/analysis/AnalysisCategorySets.h"

#include "CorvaneCore/board/DrawDetector.h"
#include "CorvaneCore/preflop/PreflopClassifier.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace corvane {

namespace {

using Members = FilterContext::Members;
using HandType = PreflopClassifier::HandType;

// A missing key gives one shared empty set, so callers can join or subtract it without a check.
// The result is a reference into the map: storing under the same key changes what it refers to.
const ComboSet& membersOf(const Members& members, std::string_view key)
{
    static const ComboSet none;
    const auto it = members.find(key);
    return it == members.end() ? none : it->second;
}

ComboSet unionOf(const Members& members, std::initializer_list<std::string_view> keys)
{
    ComboSet result;
    for (std::string_view key : keys)
        for (HandCombo combo : membersOf(members, key))
            result.insert(combo);
    return result;
}

ComboSet without(const ComboSet& from, const ComboSet& removed)
{
    ComboSet result;
    for (HandCombo combo : from)
        if (!removed.contains(combo))
            result.insert(combo);
    return result;
}

// Replaces a set already stored under the key, unlike add(), which extends it.
void put(Members& members, std::string_view key, ComboSet set)
{
    members.insert_or_assign(std::string(key), std::move(set));
}

void setUnion(Members& members, std::string_view key, std::initializer_list<std::string_view> keys)
{
    put(members, key, unionOf(members, keys));
}

// The new set is complete before it is stored, so the key may also be one of its own sources. If
// the removed key is missing, the result equals the source set.
void setDifference(Members& members, std::string_view key, std::string_view from, std::string_view removed)
{
    put(members, key, without(membersOf(members, from), membersOf(members, removed)));
}

// Looks the key up first, so the key string and its set are built only for the first combination
// put there.
void add(Members& members, std::string_view key, HandCombo combo)
{
    const auto it = members.find(key);
    if (it != members.end())
        it->second.insert(combo);
    else
        members.emplace(std::string(key), ComboSet{}).first->second.insert(combo);
}

struct AceTier {
    HandType tier;
    std::string_view suited;
    std::string_view offsuit;
};

// Links each ace tier flag to its suited and its offsuit key. addHandTypes walks this table, so a
// further tier needs only an entry here.
constexpr std::array<AceTier, 3> aceTiers{{
    {HandType::premiumAce, "pfSuitedAcePremium", "pfOffsuitAcePremium"},
    {HandType::middleAce, "pfSuitedAceMiddle", "pfOffsuitAceMiddle"},
    {HandType::wheelAce, "pfSuitedAceWheel", "pfOffsuitAceWheel"},
}};

// The types are flags that can hold together, so the tests are independent and one combination can
// land under several keys. With suitedAce, premiumAce and suitedBroadway set, it goes to
// pfBroadway, pfSuitedBroadway, pfAx, pfSuitedAces and pfSuitedAcePremium.
void addHandTypes(Members& members, HandCombo combo, PreflopClassifier::HandTypes types)
{
    const auto is = [&](HandType type) { return has(types, type); };
    if (is(HandType::premiumPair) || is(HandType::middlePair) || is(HandType::lowPair))
        add(members, "pfPocketPairs", combo);
    if (is(HandType::premiumPair))
        add(members, "pfPremiumPairs", combo);
    if (is(HandType::middlePair))
        add(members, "pfMiddlePairs", combo);
    if (is(HandType::lowPair))
        add(members, "pfLowPairs", combo);
    if (is(HandType::suitedBroadway)) {
        add(members, "pfBroadway", combo);
        add(members, "pfSuitedBroadway", combo);
    }
    if (is(HandType::offsuitBroadway)) {
        add(members, "pfBroadway", combo);
        add(members, "pfOffsuitBroadway", combo);
    }
    // The ace tiers only mean something beside suited or offsuit.
    if (is(HandType::suitedAce)) {
        add(members, "pfAx", combo);
        add(members, "pfSuitedAces", combo);
        for (const auto& t : aceTiers)
            if (is(t.tier))
                add(members, t.suited, combo);
    }
    if (is(HandType::offsuitAce)) {
        add(members, "pfAx", combo);
        add(members, "pfOffsuitAces", combo);
        for (const auto& t : aceTiers)
            if (is(t.tier))
                add(members, t.offsuit, combo);
    }
    if (is(HandType::suitedConnector)) {
        add(members, "pfConnectors", combo);
        add(members, "pfSuitedConnectors", combo);
    }
    if (is(HandType::offsuitConnector)) {
        add(members, "pfConnectors", combo);
        add(members, "pfOffsuitConnectors", combo);
    }
}

constexpr std::string_view strengthKey(PreflopClassifier::Strength strength)
{
    switch (strength) {
    case PreflopClassifier::Strength::premium: return "pfPremium";
    case PreflopClassifier::Strength::playable: return "pfPlayable";
    // Any strength other than the two above counts as trash, so a new enumerator would land here
    // without a compiler warning.
    default: return "pfTrash";
    }
}

} // namespace

FilterContext preflopContext(std::vector<FilterContext::WeightedCombo> combos, const PreflopClassifier& classifier)
{
    FilterContext context(std::move(combos), Members{});
    Members& members = context.categoryMembers;
    // The weight is not looked at, so a valid combination of weight 0 is still put under its keys.
    // Each one gets exactly one bucket key, such as "pfBucket3" for index 3, and one strength key,
    // but any number of hand-type keys.
    for (const auto& [combo, weight] : context.validCombos) {
        add(members, "pfBucket" + std::to_string(classifier.bucketIndex(combo)), combo);
        add(members, strengthKey(classifier.strength(combo)), combo);
        addHandTypes(members, combo, PreflopClassifier::types(combo));
    }
    return context;
}

FilterContext derivedCategories(FilterContext context)
{
    Members& m = context.categoryMembers;
    // In this order: later keys read earlier ones.
    setUnion(m, "quadsOrBetter", {"straightFlush", "quads"});
    setDifference(m, "sfNonRoyal", "straightFlush", "royalFlush");
    setUnion(m, "straightDraws", {"oesd", "gutshot"});
    // A plain subtraction: whatever is also in doubleGutshot leaves, and without that key
    // gutshotSingle is the whole gutshot set.
    setDifference(m, "gutshotSingle", "gutshot", "doubleGutshot");
    setUnion(m, "comboOESDFD", {"comboOESDNutFD", "comboOESDNonNutFD"});
    setUnion(m, "comboDGFD", {"comboDoubleGutshotNutFD", "comboDoubleGutshotNonNutFD"});
    setUnion(m, "comboGutshotFD", {"comboGutshotNutFD", "comboGutshotNonNutFD"});
    setUnion(m, "overcardsAny", {"overcards", "oneOvercard"});
    setUnion(m, "unpaired", {"aceHigh", "highCard"});
    setDifference(m, "airExK", "noShowdownNoDraw", "kingHigh");
    // Works on the line above's result, so the two steps peel off one tier each. If
    // noShowdownNoDraw holds K7, Q8 and J9, with K7 in kingHigh and Q8 in queenHigh, airExK is Q8
    // and J9, and airExKQ is J9 alone.
    setDifference(m, "airExKQ", "airExK", "queenHigh");
    setUnion(m, "hcTiersAK", {"aceHigh", "kingHigh"});
    setUnion(m, "hcTiersAKQ", {"aceHigh", "kingHigh", "queenHigh"});
    setUnion(m, "drawHistory",
             {"bustedFlushDraw", "bustedOESD", "bustedBackdoorFD", "bustedDoubleGutshot", "bustedGutshot"});
    setUnion(m, "relOvercardsAny", {"relTwoOvercards", "relOneOvercard"});
    setDifference(m, "relAirExK", "relNoShowdownNoDraw", "relKingHigh");
    setDifference(m, "relAirExKQ", "relAirExK", "relQueenHigh");
    setUnion(m, "relHcTiersAK", {"relAceHigh", "relKingHigh"});
    setUnion(m, "relHcTiersAKQ", {"relAceHigh", "relKingHigh", "relQueenHigh"});
    setUnion(
        m, "relDrawHistory",
        {"relBustedFlushDraw", "relBustedOESD", "relBustedBackdoorFD", "relBustedDoubleGutshot", "relBustedGutshot"});
    setUnion(m, "boardPlaysMade",
             {"boardOnlyOnePair", "boardOnlyTwoPair", "boardOnlyTrips", "boardOnlyStraight", "boardOnlyFlush",
              "boardOnlyFullHouse", "boardOnlyQuads", "boardOnlyStraightFlush"});

    // Comes after the unions and differences so that a row keyed by one of them reads the finished
    // set.
    for (const AnalysisCatalog::Row& row : AnalysisCatalog::rows()) {
        if (row.boardOnly.empty())
            continue;
        // A copy, since the row's own set must stay whole beside its "ExBoard" version. A part the
        // map lacks removes nothing.
        ComboSet set = membersOf(m, row.key);
        for (std::string_view part : row.boardOnly)
            set = without(set, membersOf(m, part));
        put(m, std::string(row.key) + "ExBoard", std::move(set));
    }
    return context;
}

FilterContext blockerFacets(FilterContext context, std::span<const Card> board)
{
    if (board.size() != 5)
        return context;
    const std::optional<Suit> flushSuit = DrawDetector::flushBlockerSuit(board);
    const RankMask holeRanks = DrawDetector::requiredStraightHoleRanks(board);
    // Without a suit and without any straight ranks no combination could pass the tests below, so
    // the context goes back unchanged.
    if (!flushSuit && !holeRanks)
        return context;

    Members& m = context.categoryMembers;
    // Read from the context, so the engine's straight sets must already be there; without them,
    // hands that make a straight would be counted as blocking one.
    const ComboSet madeStraights = unionOf(m, {"straight", "straightFlush"});
    ComboSet flushBlockers, straightBlockers, anyBlocker;
    for (const auto& [combo, weight] : context.validCombos) {
        const Card a = combo.card1(), b = combo.card2();
        // Two cards of the suit make the flush; only one blocks it.
        if (flushSuit && ((a.suit() == *flushSuit) != (b.suit() == *flushSuit))) {
            flushBlockers.insert(combo);
            anyBlocker.insert(combo);
        }
        // One hole card of a needed rank is enough: the two rank bits are joined and tested
        // against the mask. A nine and a king pass if the mask holds only the nine. Combinations
        // that already have the straight are left out.
        if (!madeStraights.contains(combo) && ((rankBit(a.rank()) | rankBit(b.rank())) & holeRanks)) {
            straightBlockers.insert(combo);
            // A combination that blocks both the flush and a straight is inserted twice but held
            // once, so this set is a true union.
            anyBlocker.insert(combo);
        }
    }
    if (!flushBlockers.isEmpty())
        put(m, "facet.flushBlockers", std::move(flushBlockers));
    if (!straightBlockers.isEmpty())
        put(m, "facet.straightBlockers", std::move(straightBlockers));
    if (!anyBlocker.isEmpty())
        put(m, "facet.anyBlocker", std::move(anyBlocker));
    return context;
}

// Section ids share the map with the category keys, so an id equal to an existing key would
// replace that key's set.
FilterContext sectionSets(FilterContext context, const AnalysisCatalog::SectionKeyMap& keyMap)
{
    for (const auto& [section, keys] : keyMap)
        put(context.categoryMembers, section, categoryUnion(keys, context.categoryMembers));
    return context;
}

// A combination found under several keys is held once, so the weight of a union can be less than
// the sum of its rows' weights.
ComboSet categoryUnion(std::span<const std::string> keys, const Members& members)
{
    ComboSet result;
    for (const std::string& key : keys)
        for (HandCombo combo : membersOf(members, key))
            result.insert(combo);
    return result;
}

std::optional<double> categoryWeight(std::string_view key, const FilterContext* context)
{
    if (!context || context->categoryMembers.empty())
        return std::nullopt;
    const auto it = context->categoryMembers.find(key);
    if (it == context->categoryMembers.end())
        return std::nullopt;
    double weight = 0;
    // Sets hold no weights, so the sum runs over the valid combinations and asks the set about
    // each. With weights 1, 0.5 and 0.25, and the first and last in the set, the result is 1.25.
    // Set members that aren't valid combinations add nothing.
    for (const auto& [combo, w] : context->validCombos)
        if (it->second.contains(combo))
            weight += w;
    return weight;
}

std::optional<BoardOnlyRow> boardOnlyRows(std::span<const Card> board)
{
    if (board.size() < 3)
        return std::nullopt;
    std::array<int, RANK_NB> counts{};
    for (Card card : board)
        ++counts[position(card.rank())];
    // top is the size of the largest group of one rank, and paired the number of ranks seen at
    // least twice. K K 7 7 2 gives 2 and 2, 9 9 9 4 2 gives 3 and 1, and 9 9 9 4 4 gives 3 and 2.
    int top = 0, paired = 0;
    for (int n : counts) {
        top = std::max(top, n);
        paired += n >= 2;
    }
    if (top < 2)
        return std::nullopt;
    // Trips or quads with a second paired rank get no row, which is how 9 9 9 4 4 drops out.
    if (top != 2 && paired != 1)
        return std::nullopt;
    // Trips and quads must be tested before the single pair, because their rank also counts as
    // paired: 9 9 9 4 2 would otherwise be reported as one pair.
    if (top == 3)
        return BoardOnlyRow{"nothing beyond the board’s trips — two kickers play", "boardOnlyTrips"};
    if (top == 4)
        return BoardOnlyRow{"nothing beyond the board’s quads — the kicker decides everything", "boardOnlyQuads"};
    if (paired == 1)
        return BoardOnlyRow{"nothing beyond the board’s pair", "boardOnlyOnePair"};
    return BoardOnlyRow{"nothing beyond the board’s two pair", "boardOnlyTwoPair"};
}

} // namespace corvane
