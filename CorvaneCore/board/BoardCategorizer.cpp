#include "CorvaneCore/board/BoardCategorizer.h"

#include "CorvaneCore/board/DrawDetector.h"
#include "CorvaneCore/eval/EvalHand.h"
#include "CorvaneCore/eval/HandEvaluator.h"
#include "CorvaneCore/ranges/WeightedRange.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <optional>
#include <unordered_map>
#include <vector>

namespace corvane::BoardCategorizer {

namespace {

namespace dd = DrawDetector;
using S = HandStats;

constexpr RankMask highestBit(RankMask m)
{
    return m ? RankMask(1u << (std::bit_width(m) - 1)) : 0;
}
constexpr RankMask lowestBit(RankMask m)
{
    return RankMask(m & -m);
}

// The two highest ranks of a mask.
constexpr RankMask topTwo(RankMask m)
{
    const RankMask first = highestBit(m);
    return first | highestBit(RankMask(m & ~first));
}

constexpr RankMask rankLane(std::uint64_t countWord, int k)
{
    return RankMask(countWord >> (16 * k)) & ALL_RANKS;
}

// The five ranks of the straight with this top (ace to five for the wheel).
constexpr RankMask straightRanks(int top)
{
    return top == 5 ? 0x100F : RankMask(0x1F << (top - 6));
}

enum class PairKind : std::uint8_t { none, overpair, top, middle, bottom, pocket };
enum class TwoPairKind : std::uint8_t { top, upperOther, lowerOther };

// The categories a combination falls into, as slots of CategoryMap: the HandStats fields
// followed by the group keys.
class Hits {
public:
    template<double HandStats::*Field>
    void add()
    {
        constexpr int slot = fieldIndex(Field);
        static_assert(slot >= 0);
        addSlot(slot);
    }

    // The absolute field, or its relative counterpart in the relative pass.
    template<double HandStats::*Absolute, double HandStats::*Relative>
    void add(bool relative)
    {
        relative ? add<Relative>() : add<Absolute>();
    }

    void addSlot(int slot) { mWords[slot / 64] |= std::uint64_t{1} << (slot % 64); }

    // The HandStats fields hit, by their position in handStatsFields.
    FieldMask fields() const
    {
        static_assert(HAND_STATS_FIELD_NB > 64);
        constexpr std::uint64_t highFields = (std::uint64_t{1} << (HAND_STATS_FIELD_NB - 64)) - 1;
        return {mWords[0], mWords[1] & highFields};
    }

    // Adds w to each field hit and records the combination under each slot hit.
    void apply(HandStats& stats, CategoryMap* members, HandCombo combo, double w) const
    {
        for (int i = 0; i < 2; ++i)
            for (std::uint64_t bits = mWords[i]; bits; bits &= bits - 1) {
                const int slot = 64 * i + std::countr_zero(bits);
                if (slot < HAND_STATS_FIELD_NB)
                    stats.*handStatsFields[slot].member += w;
                if (members)
                    members->insert(slot, combo);
            }
    }

private:
    static_assert(CategoryMap::SLOT_NB <= 128);
    std::uint64_t mWords[2] = {};
};

// What a pair of hole ranks gives on this board, whatever the suits. No member initialisers:
// a board's table of them is left unwritten until each entry is first computed.
struct RankFacts {
    std::uint8_t straightGrade; // before the cap above a straight: 0 none, 1 gutshot, 2 open-ended
    std::uint8_t heroOutCount;
    std::uint8_t openEndedHoleCount;
    std::uint8_t overcardCount;
    bool boardOnlyStraightDraw;
    bool backdoorStraightDraw;
    // River: the straight draws held on the flop or on the turn, and the blocker.
    bool hadOpenEnded;
    bool hadDoubleGutshot;
    bool hadGutshot;
    bool straightBlocker;
    PairKind pairKind;
    TwoPairKind twoPairKind;
};

constexpr int RANK_PAIR_NB = RANK_NB * RANK_NB;

constexpr int rankPairOf(Rank high, Rank low)
{
    return position(high) * RANK_NB + position(low);
}

// Where a board's rank facts are kept: an entry per rank pair, or per slot of the rank pairs
// some combinations hold, each with a bit that says it is filled in.
struct RankFactsTable {
    RankFacts* facts;
    std::uint64_t* known;
    const std::uint8_t* slots; // each rank pair's entry; none: the pair itself
};

// The facts of one board, computed once per call; the rank facts fill in on first use, in a
// table of its own or in one that outlives the board.
class BoardFacts {
public:
    explicit BoardFacts(std::span<const Card> board);
    // The table points into the facts themselves.
    BoardFacts(const BoardFacts&) = delete;
    BoardFacts& operator=(const BoardFacts&) = delete;

    const RankFacts& rankFacts(Rank high, Rank low)
    {
        const int pair = rankPairOf(high, low);
        const int i = mTable.slots ? mTable.slots[pair] : pair;
        if (!((mTable.known[i / 64] >> (i % 64)) & 1)) {
            mTable.facts[i] = compute(high, low);
            mTable.known[i / 64] |= std::uint64_t{1} << (i % 64);
        }
        return mTable.facts[i];
    }

    // What the rank facts read of the board: equal keys, equal facts for every rank pair.
    std::uint64_t rankKey() const
    {
        const RankMask flopRanks = count == 5 ? dd::rankMask(flop) : 0;
        const RankMask turnRanks = count == 5 ? dd::rankMask(turn) : 0;
        return std::uint64_t(ranks) | std::uint64_t(pairs) << 13 | std::uint64_t(count) << 26 |
               std::uint64_t(flopRanks) << 29 | std::uint64_t(turnRanks) << 42;
    }

    void keepRankFactsIn(const RankFactsTable& table) { mTable = table; }

    // The value of the board with a holding, by the tables, or by the mask algorithm when the
    // board lists a card twice: the tables hold distinct cards only.
    HandValue valueWith(Card a, Card b) const
    {
        if (!repeats)
            return HandEvaluator::value(hand + a + b);
        std::uint64_t c = countWord, s = suitWord;
        HandEvaluator::addCard(c, s, a);
        HandEvaluator::addCard(c, s, b);
        return pack(HandEvaluator::evaluateMasks(c, s));
    }

    int count = 0;
    bool repeats = false;
    CardMask cards = 0;
    CardMask flop = 0;
    CardMask turn = 0;
    EvalHand hand;
    std::uint64_t countWord = 0;
    std::uint64_t suitWord = 0;
    RankMask ranks = 0;
    RankMask pairs = 0;
    RankMask trips = 0;
    RankMask quads = 0;
    RankMask top = 0;
    RankMask second = 0;
    RankMask bottom = 0;
    int nutStraightHigh = 0;
    std::optional<Suit> fourFlushSuit;
    // River only.
    HandValue value = 0;
    std::optional<Suit> flushBlockerSuit;
    RankMask straightBlockers = 0;

private:
    RankFacts compute(Rank high, Rank low) const;
    PairKind pairKind(RankMask hole, bool pocket) const;
    TwoPairKind twoPairKind(RankMask hole, bool pocket) const;

    std::array<RankFacts, RANK_PAIR_NB> mRankFacts;
    std::uint64_t mKnown[3] = {};
    RankFactsTable mTable{mRankFacts.data(), mKnown, nullptr};
};

BoardFacts::BoardFacts(std::span<const Card> board) : count(int(board.size()))
{
    assert(count <= 5);
    for (int i = 0; i < count; ++i) {
        const Card c = board[i];
        repeats |= (cards & c.mask()) != 0;
        cards |= c.mask();
        if (i < 3)
            flop |= c.mask();
        if (i < 4)
            turn |= c.mask();
        if (!repeats)
            hand += c;
        HandEvaluator::addCard(countWord, suitWord, c);
    }
    ranks = rankLane(countWord, 0);
    pairs = rankLane(countWord, 1);
    trips = rankLane(countWord, 2);
    quads = rankLane(countWord, 3);
    top = highestBit(ranks);
    second = highestBit(RankMask(ranks & ~top));
    if (!second)
        second = top;
    bottom = lowestBit(ranks);
    nutStraightHigh = dd::nutStraightHigh(ranks);
    if (count == 4)
        for (Suit s : allSuits)
            if (dd::suitCount(cards, s) == 4) {
                fourFlushSuit = s;
                break;
            }
    if (count == 5) {
        value = repeats ? pack(HandEvaluator::evaluateMasks(countWord, suitWord)) : HandEvaluator::value(hand);
        flushBlockerSuit = dd::flushBlockerSuit(cards);
        straightBlockers = dd::requiredStraightHoleRanks(ranks);
    }
}

PairKind BoardFacts::pairKind(RankMask hole, bool pocket) const
{
    if (pocket)
        return hole > top ? PairKind::overpair : PairKind::pocket;
    // The higher hole card first.
    for (RankMask r : {highestBit(hole), lowestBit(hole)})
        if (r & ranks)
            return r == top ? PairKind::top : r == bottom ? PairKind::bottom : PairKind::middle;
    return PairKind::none;
}

TwoPairKind BoardFacts::twoPairKind(RankMask hole, bool pocket) const
{
    if (!ranks)
        return TwoPairKind::lowerOther;
    const RankMask holePairs = pocket ? hole : RankMask(hole & ranks);
    const RankMask paired = topTwo(pairs | holePairs);
    if (!pocket && std::popcount(paired) == 2 && !(paired & ~holePairs)) {
        if (paired == (top | second))
            return TwoPairKind::top;
        return (paired & top) ? TwoPairKind::upperOther : TwoPairKind::lowerOther;
    }
    const RankMask mine = holePairs & paired;
    if (!mine)
        return TwoPairKind::lowerOther;
    return highestBit(mine) >= second ? TwoPairKind::upperOther : TwoPairKind::lowerOther;
}

RankFacts BoardFacts::compute(Rank high, Rank low) const
{
    RankFacts f{};
    f.pairKind = PairKind::none;
    f.twoPairKind = TwoPairKind::lowerOther;
    const RankMask hole = rankBit(high) | rankBit(low);
    const bool pocket = high == low;
    if (!pocket)
        f.overcardCount = std::uint8_t((rankBit(high) > top) + (rankBit(low) > top));
    if (count <= 4) {
        const auto outs = dd::straightOuts(hole, ranks, count);
        const RankMask ends = dd::straightOutRanks(outs.ranks).ends;
        f.heroOutCount = std::uint8_t(std::popcount(outs.heroOuts));
        const bool openEnded = std::popcount(RankMask(outs.heroOuts & ends)) >= 2;
        f.straightGrade = f.heroOutCount == 0 ? 0 : openEnded ? 2 : 1;
        f.boardOnlyStraightDraw = f.heroOutCount == 0 && outs.boardOuts;
        f.openEndedHoleCount = std::uint8_t(dd::openEndedHoleCount(hole, ranks));
        f.backdoorStraightDraw = dd::hasBackdoorStraightDraw(hole, ranks, count);
    }
    if (count >= 3) {
        f.pairKind = pairKind(hole, pocket);
        f.twoPairKind = twoPairKind(hole, pocket);
    }
    if (count == 5) {
        for (const CardMask street : {flop, turn}) {
            const RankMask streetRanks = dd::rankMask(street);
            const auto outs = dd::straightOuts(hole, streetRanks, std::popcount(street));
            const RankMask ends = dd::straightOutRanks(outs.ranks).ends;
            const int heroOuts = std::popcount(outs.heroOuts);
            const bool openEnded = std::popcount(RankMask(outs.heroOuts & ends)) >= 2;
            f.hadOpenEnded |= openEnded;
            f.hadDoubleGutshot |= heroOuts >= 2 && !openEnded;
            f.hadGutshot |= heroOuts >= 1 && !openEnded;
        }
        f.straightBlocker = hole & straightBlockers;
    }
    return f;
}

// One combination's values that the category steps read.
struct Holding {
    HandCombo combo;
    CardMask hole;
    CardMask cards; // hole and board
    RankMask holeRanks;
    Rank high;
    Rank low;
    HandValue value;
    HandCategory category;
    bool holeCardsPlay;
    bool flushDraw;
    int straightGrade;
    const RankFacts* facts;
};

class Categorizer {
public:
    Categorizer(std::span<const Card> board, HandStats& stats, CategoryMap* members)
        : mBoard(board), mStats(&stats), mMembers(members)
    {
    }

    // For hitsOf alone.
    explicit Categorizer(std::span<const Card> board) : mBoard(board) {}

    void add(HandCombo combo, double w);

    // The categories a combination falls into.
    Hits hitsOf(HandCombo combo);

    BoardFacts& board() { return mBoard; }

private:
    void madeHand(const Holding& h, Hits& hits) const;
    bool playsTheBoard(const Holding& h) const;
    void boardOnly(const Holding& h, Hits& hits) const;
    void draws(const Holding& h, Hits& hits) const;
    void noMadeHandClasses(bool relative, const Holding& h, Hits& hits) const;
    void missedDraw(bool relative, const Holding& h, Hits& hits) const;

    BoardFacts mBoard;
    HandStats* mStats = nullptr;
    CategoryMap* mMembers = nullptr;
};

void Categorizer::add(HandCombo combo, double w)
{
    hitsOf(combo).apply(*mStats, mMembers, combo, w);
}

Hits Categorizer::hitsOf(HandCombo combo)
{
    const Card a = combo.card1(), b = combo.card2();
    Holding h{combo,
              combo.mask(),
              combo.mask() | mBoard.cards,
              RankMask(rankBit(a.rank()) | rankBit(b.rank())),
              a.rank(),
              b.rank(),
              0,
              HandCategory::highCard,
              true,
              false,
              0,
              nullptr};
    h.value = mBoard.valueWith(a, b);
    h.category = categoryOf(h.value);
    h.holeCardsPlay = mBoard.count < 5 || h.value > mBoard.value;
    h.facts = &mBoard.rankFacts(h.high, h.low);
    h.flushDraw = dd::hasFlushDraw(h.hole, h.cards);
    h.straightGrade = h.category > HandCategory::straight ? 0 : h.facts->straightGrade;

    Hits hits;
    if (h.category == HandCategory::highCard) {
        noMadeHandClasses(false, h, hits);
        noMadeHandClasses(true, h, hits);
    } else {
        madeHand(h, hits);
        if (playsTheBoard(h))
            boardOnly(h, hits);
    }
    if (mBoard.fourFlushSuit && !(h.hole & dd::suitCards(*mBoard.fourFlushSuit)))
        hits.add<&S::boardOnlyFlushDraw>();
    if (mBoard.count <= 4)
        draws(h, hits);
    return hits;
}

void Categorizer::madeHand(const Holding& h, Hits& hits) const
{
    switch (h.category) {
    case HandCategory::highCard: break;
    case HandCategory::onePair:
        hits.add<&S::onePair>();
        switch (h.facts->pairKind) {
        case PairKind::none: break;
        case PairKind::overpair: hits.add<&S::overpair>(); break;
        case PairKind::top: hits.add<&S::topPair>(); break;
        case PairKind::middle: hits.add<&S::middlePair>(); break;
        case PairKind::bottom: hits.add<&S::bottomPair>(); break;
        case PairKind::pocket: hits.add<&S::pocketPair>(); break;
        }
        break;
    case HandCategory::twoPair:
        hits.add<&S::twoPair>();
        switch (h.facts->twoPairKind) {
        case TwoPairKind::top: hits.add<&S::topTwoPair>(); break;
        case TwoPairKind::upperOther: hits.add<&S::topBottomPair>(); break;
        case TwoPairKind::lowerOther: hits.add<&S::bottomTwoPair>(); break;
        }
        if (h.facts->twoPairKind != TwoPairKind::top)
            hits.addSlot(CategoryMap::OTHER_TWO_PAIR_SLOT);
        break;
    case HandCategory::threeOfAKind:
        h.high == h.low ? hits.add<&S::set>() : hits.add<&S::trips>();
        hits.addSlot(CategoryMap::SET_TRIPS_SLOT);
        break;
    case HandCategory::straight:
        hits.add<&S::straight>();
        if (int(unpack(h.value).tiebreaker) == mBoard.nutStraightHigh)
            hits.add<&S::nutStraight>();
        else
            hits.add<&S::nonNutStraight>();
        break;
    case HandCategory::flush:
        hits.add<&S::flush>();
        if (dd::isNutFlush(h.hole, mBoard.cards, true))
            hits.add<&S::nutFlush>();
        else
            hits.add<&S::nonNutFlush>();
        break;
    case HandCategory::fullHouse: hits.add<&S::fullHouse>(); break;
    case HandCategory::fourOfAKind: hits.add<&S::quads>(); break;
    case HandCategory::straightFlush: hits.add<&S::straightFlush>(); break;
    case HandCategory::royalFlush:
        hits.add<&S::straightFlush>();
        hits.add<&S::royalFlush>();
        break;
    }
}

bool Categorizer::playsTheBoard(const Holding& h) const
{
    std::uint64_t countWord = mBoard.countWord, suitWord = mBoard.suitWord;
    HandEvaluator::addCard(countWord, suitWord, h.combo.card1());
    HandEvaluator::addCard(countWord, suitWord, h.combo.card2());
    const RankMask pairs = rankLane(countWord, 1), trips = rankLane(countWord, 2), quads = rankLane(countWord, 3);
    const int top = int(unpack(h.value).tiebreaker);
    switch (h.category) {
    case HandCategory::highCard: return false;
    case HandCategory::onePair: return (pairs & ~mBoard.pairs) == 0;
    case HandCategory::twoPair: return (topTwo(pairs) & ~mBoard.pairs) == 0;
    case HandCategory::threeOfAKind: return (RankMask(trips & ~quads) & ~mBoard.trips) == 0;
    case HandCategory::straight: return (straightRanks(top) & ~mBoard.ranks) == 0;
    case HandCategory::flush:
        for (Suit s : allSuits) {
            const RankMask boardSuit = rankLane(mBoard.suitWord, rawValue(s));
            if (std::popcount(boardSuit) < 5)
                continue;
            return highestBit(dd::rankMask(h.hole & dd::suitCards(s))) < lowestBit(boardSuit);
        }
        return false;
    case HandCategory::fullHouse: {
        const RankMask t = highestBit(trips);
        const RankMask p = highestBit(RankMask(pairs & ~t));
        return (t & mBoard.trips) && (p & mBoard.pairs);
    }
    case HandCategory::fourOfAKind: return (quads & ~mBoard.quads) == 0;
    case HandCategory::straightFlush:
    case HandCategory::royalFlush:
        for (Suit s : allSuits)
            if ((straightRanks(top) & ~rankLane(mBoard.suitWord, rawValue(s))) == 0)
                return true;
        return false;
    }
    return false;
}

void Categorizer::boardOnly(const Holding& h, Hits& hits) const
{
    switch (h.category) {
    case HandCategory::highCard: break;
    case HandCategory::onePair: hits.add<&S::boardOnlyOnePair>(); break;
    case HandCategory::twoPair: hits.add<&S::boardOnlyTwoPair>(); break;
    case HandCategory::threeOfAKind: hits.add<&S::boardOnlyTrips>(); break;
    case HandCategory::fourOfAKind: hits.add<&S::boardOnlyQuads>(); break;
    case HandCategory::straight: hits.add<&S::boardOnlyStraight>(); return;
    case HandCategory::flush: hits.add<&S::boardOnlyFlush>(); return;
    case HandCategory::fullHouse: hits.add<&S::boardOnlyFullHouse>(); return;
    case HandCategory::straightFlush:
    case HandCategory::royalFlush: hits.add<&S::boardOnlyStraightFlush>(); return;
    }
    // A pair, two pair, trips or quads of the board leaves the holding nothing of its own.
    noMadeHandClasses(true, h, hits);
}

void Categorizer::draws(const Holding& h, Hits& hits) const
{
    const RankFacts& f = *h.facts;
    if (h.flushDraw) {
        const bool nut = dd::isNutFlush(h.hole, mBoard.cards, false);
        if (h.straightGrade) {
            hits.add<&S::comboDraw>();
            if (h.straightGrade == 2)
                nut ? hits.add<&S::comboOESDNutFD>() : hits.add<&S::comboOESDNonNutFD>();
            else if (f.heroOutCount == 1)
                nut ? hits.add<&S::comboGutshotNutFD>() : hits.add<&S::comboGutshotNonNutFD>();
            else
                nut ? hits.add<&S::comboDoubleGutshotNutFD>() : hits.add<&S::comboDoubleGutshotNonNutFD>();
        }
        hits.addSlot(CategoryMap::FLUSH_DRAW_SLOT);
        nut ? hits.add<&S::nutFlushDraw>() : hits.add<&S::nonNutFlushDraw>();
        switch (dd::flushDrawHoleCount(h.hole, h.cards)) {
        case 1: hits.add<&S::oneCardFlushDraw>(); break;
        case 2: hits.add<&S::twoCardFlushDraw>(); break;
        default: break;
        }
    }
    if (h.straightGrade == 1) {
        hits.add<&S::gutshot>();
        if (f.heroOutCount >= 2)
            hits.add<&S::doubleGutshot>();
    } else if (h.straightGrade == 2) {
        hits.add<&S::oesd>();
        if (f.openEndedHoleCount == 1)
            hits.add<&S::oneCardOESD>();
        else if (f.openEndedHoleCount == 2)
            hits.add<&S::twoCardOESD>();
    }
    if (h.category <= HandCategory::threeOfAKind && f.boardOnlyStraightDraw)
        hits.add<&S::boardOnlyStraightDraw>();
    if (mBoard.count == 3) {
        if (dd::backdoorFlushSuit(h.hole, h.cards))
            hits.add<&S::backdoorFlushDraw>();
        if (h.straightGrade == 0 && h.category <= HandCategory::straight && f.backdoorStraightDraw)
            hits.add<&S::backdoorStraightDraw>();
    }
}

void Categorizer::noMadeHandClasses(bool relative, const Holding& h, Hits& hits) const
{
    const bool ace = h.high == Rank::ace;
    const bool plays = h.holeCardsPlay;
    if (mBoard.count <= 4 && h.high != h.low) {
        if (h.facts->overcardCount == 2)
            hits.add<&S::overcards, &S::relTwoOvercards>(relative);
        else if (h.facts->overcardCount == 1)
            hits.add<&S::oneOvercard, &S::relOneOvercard>(relative);
    }
    if (ace) {
        if (plays)
            hits.add<&S::aceHigh, &S::relAceHigh>(relative);
    } else {
        if (!relative)
            hits.add<&S::noBoardInteraction>();
        if (plays && h.high == Rank::king)
            hits.add<&S::kingHigh, &S::relKingHigh>(relative);
        else if (plays && h.high == Rank::queen)
            hits.add<&S::queenHigh, &S::relQueenHigh>(relative);
    }
    if (mBoard.count <= 4) {
        if (h.flushDraw || h.straightGrade)
            return;
        if (mBoard.count == 3 && (dd::backdoorFlushSuit(h.hole, h.cards) || h.facts->backdoorStraightDraw))
            hits.add<&S::backdoorOnlyDraw, &S::relBackdoorOnlyDraw>(relative);
        else if (ace)
            hits.add<&S::aceHighShowdown, &S::relAceHighShowdown>(relative);
        else
            hits.add<&S::noShowdownNoDraw, &S::relNoShowdownNoDraw>(relative);
        return;
    }
    missedDraw(relative, h, hits);
    const auto flushSuit = mBoard.flushBlockerSuit;
    const bool oneOfSuit = flushSuit && dd::suitCount(h.hole, *flushSuit) == 1;
    const bool straightBlocker = h.facts->straightBlocker;
    if (straightBlocker && oneOfSuit)
        hits.add<&S::straightAndFlushBlockers, &S::relStraightAndFlushBlockers>(relative);
    else if (straightBlocker)
        hits.add<&S::straightBlockers, &S::relStraightBlockers>(relative);
    else if (oneOfSuit)
        hits.add<&S::flushBlockers, &S::relFlushBlockers>(relative);
    else if (ace && plays)
        hits.add<&S::aceHighShowdown, &S::relAceHighShowdown>(relative);
    else
        hits.add<&S::noShowdownNoDraw, &S::relNoShowdownNoDraw>(relative);
}

// River: the one draw, if any, that the holding held on the flop or the turn and missed.
void Categorizer::missedDraw(bool relative, const Holding& h, Hits& hits) const
{
    const RankFacts& f = *h.facts;
    if (dd::hasFlushDraw(h.hole, h.hole | mBoard.flop) || dd::hasFlushDraw(h.hole, h.hole | mBoard.turn)) {
        hits.add<&S::bustedFlushDraw, &S::relBustedFlushDraw>(relative);
    } else if (f.hadOpenEnded) {
        hits.add<&S::bustedOESD, &S::relBustedOESD>(relative);
    } else if (const auto suit = dd::backdoorFlushSuit(h.hole, h.hole | mBoard.flop);
               suit && dd::suitCount(h.cards, *suit) == 4) {
        hits.add<&S::bustedBackdoorFD, &S::relBustedBackdoorFD>(relative);
    } else if (f.hadDoubleGutshot) {
        hits.add<&S::bustedDoubleGutshot, &S::relBustedDoubleGutshot>(relative);
    } else if (f.hadGutshot) {
        hits.add<&S::bustedGutshot, &S::relBustedGutshot>(relative);
    }
}

CardMask cardsOf(std::span<const Card> board)
{
    CardMask m = 0;
    for (Card c : board)
        m |= c.mask();
    return m;
}

} // namespace

Categorization categorize(std::span<const Card> board, std::span<const WeightedCombo> villain,
                          std::span<const WeightedCombo> combos, bool recordMembers)
{
    CardMask blocked = cardsOf(board);
    for (const auto& [combo, weight] : villain)
        blocked |= combo.mask();

    Categorization result;
    result.validCombos.reserve(combos.size());
    for (const auto& entry : combos)
        if (!(entry.first.mask() & blocked)) {
            result.validCombos.push_back(entry);
            result.stats.totalCombos += entry.second;
        }
    if (board.empty())
        return result;

    Categorizer categorizer(board, result.stats, recordMembers ? &result.members : nullptr);
    for (const auto& [combo, weight] : result.validCombos)
        categorizer.add(combo, weight);
    return result;
}

namespace {

// The totals of the combinations that forEach visits, those touching blocked left out.
template<typename ForEach>
HandStats totals(std::span<const Card> board, CardMask blocked, ForEach&& forEach)
{
    HandStats result;
    forEach([&](HandCombo combo, double weight) {
        if (!(combo.mask() & blocked))
            result.totalCombos += weight;
    });
    if (board.empty())
        return result;

    Categorizer categorizer(board, result, nullptr);
    forEach([&](HandCombo combo, double weight) {
        if (!(combo.mask() & blocked))
            categorizer.add(combo, weight);
    });
    return result;
}

} // namespace

HandStats stats(std::span<const Card> board, CardMask dead, const WeightedRange& range)
{
    return totals(board, dead | cardsOf(board), [&](auto&& f) { range.forEach(f); });
}

namespace {

constexpr int TOTAL_FIELD = fieldIndex(&HandStats::totalCombos);

// fieldsHit on one board, given its categorizer (none for an empty board).
void fieldsHitWith(Categorizer* categorizer, CardMask blocked, std::span<const WeightedCombo> combos,
                   std::span<FieldMask> out)
{
    assert(out.size() == combos.size());
    for (std::size_t i = 0; i < combos.size(); ++i) {
        const HandCombo combo = combos[i].first;
        out[i] = {};
        if (combo.mask() & blocked)
            continue;
        if (categorizer)
            out[i] = categorizer->hitsOf(combo).fields();
        out[i][TOTAL_FIELD / 64] |= std::uint64_t{1} << (TOTAL_FIELD % 64);
    }
}

} // namespace

void fieldsHit(std::span<const Card> board, std::span<const WeightedCombo> combos, std::span<FieldMask> out)
{
    std::optional<Categorizer> categorizer;
    if (!board.empty())
        categorizer.emplace(board);
    fieldsHitWith(categorizer ? &*categorizer : nullptr, cardsOf(board), combos, out);
}

// What a combination makes of a flop of three distinct cards depends on the flop's ranks and,
// of its suits, only on the suits the hole cards hold: how many cards each of those suits
// counts (which matters only from three, a backdoor flush draw, on) and, from four on, whether
// the holding's highest card of the suit is the highest card of it not on the flop. Every
// other test reads ranks alone. So each combination's fields are kept by that flop key.
class FlopKeys {
public:
    explicit FlopKeys(HandCombo combo)
    {
        const Suit s1 = combo.card1().suit(), s2 = combo.card2().suit();
        mSuits[0] = suitOf(combo.mask(), s1);
        if (s2 != s1)
            mSuits[1] = suitOf(combo.mask(), s2);
    }

    static constexpr int SUIT_KEY_NB = 7;
    static constexpr int RANKS_KEY_NB = 455;
    static_assert(RANKS_KEY_NB * SUIT_KEY_NB == RepeatedBoards::FLOP_KEY_NB);

    // What the flop's suits say of the holding, 0 to SUIT_KEY_NB - 1, given a flop of three
    // distinct cards; -1 for a layout three cards cannot make.
    int suitKeyOf(CardMask flop) const
    {
        int codes = 0;
        for (const HeldSuit& suit : mSuits) {
            const int count = std::popcount(flop & suit.cards) + suit.held;
            int code = count < 3 ? 0 : count - 2;
            if (count >= 4 && (flop & suit.above) == suit.above)
                code |= 4;
            codes = codes << 3 | code;
        }
        return suitKeys[std::size_t(codes)];
    }

    // The flop's ranks as a multiset, 0 to RANKS_KEY_NB - 1, whatever their order.
    static int ranksKeyOf(std::span<const Card> flop)
    {
        return ranksKeys[std::size_t(position(flop[0].rank()) * RANK_NB * RANK_NB + position(flop[1].rank()) * RANK_NB +
                                     position(flop[2].rank()))];
    }

private:
    struct HeldSuit {
        CardMask cards = 0; // the suit's cards
        CardMask above = 0; // those above the holding's highest card of it
        int held = 0;
    };

    static HeldSuit suitOf(CardMask hole, Suit s)
    {
        const CardMask cards = dd::suitCards(s);
        const CardMask held = hole & cards;
        const CardMask top = CardMask{1} << (std::bit_width(held) - 1);
        return {cards, cards & ~(2 * top - 1) & FULL_DECK, std::popcount(held)};
    }

    // The two suits' codes (under three cards: 0; three: 1; four: 2; five: 3; plus 4 when the
    // holding's highest card of the suit is the highest one not on the flop), numbered densely.
    // With three flop cards an offsuit holding's two suits reach three cards at most once; a
    // suited holding has one suit, and its five cards share the keys of an offsuit holding's
    // second suit, which it never meets.
    static constexpr std::array<std::int8_t, 64> suitKeys = [] {
        std::array<std::int8_t, 64> keys{};
        keys.fill(-1);
        const int layouts[][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {2, 0, 3}, {6, 0, 4},
                                  {0, 2, 5}, {0, 6, 6}, {3, 0, 5}, {7, 0, 6}};
        for (const auto& [first, second, key] : layouts)
            keys[std::size_t(first << 3 | second)] = std::int8_t(key);
        return keys;
    }();

    static constexpr std::array<std::uint16_t, RANK_NB* RANK_NB* RANK_NB> ranksKeys = [] {
        std::array<std::uint16_t, RANK_NB * RANK_NB * RANK_NB> keys{};
        int next = 0;
        for (int a = 0; a < RANK_NB; ++a)
            for (int b = a; b < RANK_NB; ++b)
                for (int c = b; c < RANK_NB; ++c) {
                    const int r[3] = {a, b, c};
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j)
                            for (int k = 0; k < 3; ++k)
                                if (i != j && j != k && i != k)
                                    keys[std::size_t(r[i] * RANK_NB * RANK_NB + r[j] * RANK_NB + r[k])] =
                                        std::uint16_t(next);
                    ++next;
                }
        return keys;
    }();

    std::array<HeldSuit, 2> mSuits{};
};

// The rank facts of every board rank key met so far, one table per key with an entry per
// rank pair the combinations hold; and each combination's fields by flop key.
//
// A thread keeps the stores of its finished loops and starts the next loop on one of them, so a
// loop fills memory that is already there instead of faulting in fresh pages.
struct RepeatedBoards::Store {
    // Starts over for another list, keeping the storage.
    void reset(std::span<const WeightedCombo> combos)
    {
        entries.assign(combos.size(), 0);
        flopKeys.clear();
        for (const auto& [combo, weight] : combos)
            flopKeys.emplace_back(combo);
        slotTable.clear();
        flopFields.assign(1, FieldMask{});
        flopCombos.assign(1, 0);
        tables.clear();
        facts.clear();
        known.clear();
        slots.fill(0);
        width = 0;
        std::array<bool, RANK_PAIR_NB> held{};
        for (const auto& [combo, weight] : combos)
            held[std::size_t(rankPairOf(combo.card1().rank(), combo.card2().rank()))] = true;
        for (int pair = 0; pair < RANK_PAIR_NB; ++pair)
            if (held[std::size_t(pair)])
                slots[std::size_t(pair)] = std::uint8_t(width++);
        knownWords = (width + 63) / 64;
    }

    RankFactsTable tableFor(std::uint64_t key)
    {
        auto [it, added] = tables.try_emplace(key, tables.size());
        if (added) {
            facts.resize(facts.size() + std::size_t(width));
            known.resize(known.size() + std::size_t(knownWords), 0);
        }
        return {facts.data() + it->second * std::size_t(width), known.data() + it->second * std::size_t(knownWords),
                slots.data()};
    }

    // Where the entries of every combination on flops of one ranks key are kept, by combination
    // and suit key, 0 while they are not known yet; the first call makes the table. One flop's
    // lookups stay close, and flops dealt in turn mostly share their ranks.
    std::uint32_t* flopSlots(int ranksKey)
    {
        const std::size_t width = flopKeys.size() * FlopKeys::SUIT_KEY_NB;
        if (slotTable.empty())
            slotTable.assign(width * FlopKeys::RANKS_KEY_NB, 0);
        return slotTable.data() + std::size_t(ranksKey) * width;
    }

    std::vector<FlopKeys> flopKeys;
    std::vector<std::uint32_t> slotTable;
    std::vector<FieldMask> flopFields; // entry 0 stands for none
    std::vector<std::uint32_t> flopCombos;
    std::vector<std::uint32_t> entries; // fieldsHit's, one per combination

    std::array<std::uint8_t, RANK_PAIR_NB> slots{};
    int width = 0;
    int knownWords = 0;
    std::unordered_map<std::uint64_t, std::size_t> tables;
    std::vector<RankFacts> facts;
    std::vector<std::uint64_t> known;
};

namespace {

thread_local std::vector<std::unique_ptr<RepeatedBoards::Store>> spareStores;

} // namespace

RepeatedBoards::RepeatedBoards(std::span<const WeightedCombo> combos, bool keyFlops)
    : mCombos(combos), mKeyFlops(keyFlops)
{
    if (spareStores.empty()) {
        mStore = std::make_unique<Store>();
    } else {
        mStore = std::move(spareStores.back());
        spareStores.pop_back();
    }
    mStore->reset(combos);
}

RepeatedBoards::~RepeatedBoards()
{
    // A store is as large as the longest loop it served; a few are enough for one thread.
    if (spareStores.size() < 2)
        spareStores.push_back(std::move(mStore));
}

void RepeatedBoards::fieldsHit(std::span<const Card> board, std::span<FieldMask> out)
{
    if (board.empty()) {
        fieldsHitWith(nullptr, 0, mCombos, out);
        return;
    }
    const CardMask cards = cardsOf(board);
    if (!mKeyFlops || board.size() != 3 || std::popcount(cards) != 3) {
        Categorizer categorizer(board);
        categorizer.board().keepRankFactsIn(mStore->tableFor(categorizer.board().rankKey()));
        fieldsHitWith(&categorizer, cards, mCombos, out);
        return;
    }
    entriesHit(board, mStore->entries);
    for (std::size_t i = 0; i < mCombos.size(); ++i)
        out[i] = mStore->flopFields[mStore->entries[i]];
}

void RepeatedBoards::entriesHit(std::span<const Card> flop, std::span<std::uint32_t> out)
{
    assert(mKeyFlops && flop.size() == 3 && out.size() == mCombos.size());
    const CardMask cards = cardsOf(flop);
    assert(std::popcount(cards) == 3);
    // The fields by flop key, the flop's categorizer made only for a key not met yet.
    std::uint32_t* slots = mStore->flopSlots(FlopKeys::ranksKeyOf(flop));
    const FlopKeys* keys = mStore->flopKeys.data();
    // Made in place on first need: an optional's storage is cleared on every call, which costs
    // more than the whole flop when every key is known.
    alignas(Categorizer) std::byte storage[sizeof(Categorizer)];
    Categorizer* categorizer = nullptr;
    for (std::size_t i = 0; i < mCombos.size(); ++i) {
        const HandCombo combo = mCombos[i].first;
        if (combo.mask() & cards) {
            out[i] = 0;
            continue;
        }
        const int suitKey = keys[i].suitKeyOf(cards);
        assert(suitKey >= 0);
        std::uint32_t& slot = slots[i * FlopKeys::SUIT_KEY_NB + std::size_t(suitKey)];
        if (!slot) {
            if (!categorizer) {
                categorizer = new (storage) Categorizer(flop);
                categorizer->board().keepRankFactsIn(mStore->tableFor(categorizer->board().rankKey()));
            }
            FieldMask fields = categorizer->hitsOf(combo).fields();
            fields[TOTAL_FIELD / 64] |= std::uint64_t{1} << (TOTAL_FIELD % 64);
            slot = std::uint32_t(mStore->flopFields.size());
            mStore->flopFields.push_back(fields);
            mStore->flopCombos.push_back(std::uint32_t(i));
        }
        out[i] = slot;
    }
    if (categorizer)
        categorizer->~Categorizer();
}

std::size_t RepeatedBoards::entryCount() const
{
    return mStore->flopFields.size();
}

const FieldMask& RepeatedBoards::fieldsOf(std::uint32_t entry) const
{
    return mStore->flopFields[entry];
}

std::size_t RepeatedBoards::comboOf(std::uint32_t entry) const
{
    return mStore->flopCombos[entry];
}

HandStats stats(std::span<const Card> board, std::span<const WeightedCombo> combos)
{
    return totals(board, cardsOf(board), [&](auto&& f) {
        for (const auto& [combo, weight] : combos)
            f(combo, weight);
    });
}

} // namespace corvane::BoardCategorizer
