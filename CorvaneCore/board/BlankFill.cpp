#include "CorvaneCore/board/BlankFill.h"

#include "CorvaneCore/base/ThreadPool.h"
#include "CorvaneCore/board/BoardCategorizer.h"
#include "CorvaneCore/cards/Deck.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvane::BlankFill {

namespace {

constexpr std::size_t FLOP_SIZE = 3;

CardMask knownCards(Board board)
{
    CardMask m = 0;
    for (const auto& entry : board)
        if (entry)
            m |= entry->mask();
    return m;
}

std::vector<int> blankPositions(Board board)
{
    std::vector<int> positions;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (!board[i])
            positions.push_back(int(i));
    return positions;
}

bool multiplyChecked(std::int64_t& value, std::int64_t factor)
{
    return !__builtin_mul_overflow(value, factor, &value);
}

// Fills the blanks deal by deal on one board buffer, with one used flag per unseen card. All
// storage is set up once; a deal only writes cards into the buffer.
class Dealer {
public:
    Dealer(Board board, std::span<const Card> unseen, std::stop_token stop = {})
        : mUnseen(unseen), mBlanks(blankPositions(board)), mUsed(unseen.size(), 0), mStop(std::move(stop))
    {
        mCards.reserve(board.size());
        for (const auto& entry : board)
            mCards.push_back(entry.value_or(Card::fromIndex(0)));
        mFlopBlanks = int(std::count_if(mBlanks.begin(), mBlanks.end(), [](int p) { return p < int(FLOP_SIZE); }));
    }

    // Every deal in enumeration order.
    template<typename Visit>
    void run(Visit&& visit)
    {
        fill(0, 0, visit);
    }

    // The deals whose first blank holds unseen[first], in enumeration order: the deals of all
    // first cards, taken in turn, are every deal once.
    template<typename Visit>
    void runFrom(std::size_t first, Visit&& visit)
    {
        if (mBlanks.empty())
            return;
        mCards[mBlanks[0]] = mUnseen[first];
        mUsed[first] = 1;
        fill(1, first + 1, visit);
        mUsed[first] = 0;
    }

private:
    // Flop blanks take increasing positions of unseen from `from` on; later blanks take
    // every card not yet used. A stop request ends the walk at the next deal.
    template<typename Visit>
    void fill(int blank, std::size_t from, Visit& visit)
    {
        if (blank == int(mBlanks.size())) {
            if (mStop.stop_requested())
                mStopped = true;
            else
                visit(std::span<const Card>(mCards));
            return;
        }
        const bool flop = blank < mFlopBlanks;
        for (std::size_t i = flop ? from : 0; i < mUnseen.size() && !mStopped; ++i) {
            if (mUsed[i])
                continue;
            mCards[mBlanks[blank]] = mUnseen[i];
            mUsed[i] = 1;
            fill(blank + 1, i + 1, visit);
            mUsed[i] = 0;
        }
    }

    std::span<const Card> mUnseen;
    std::vector<Card> mCards;
    std::vector<int> mBlanks;
    std::vector<std::uint8_t> mUsed;
    int mFlopBlanks = 0;
    std::stop_token mStop;
    bool mStopped = false;
};

std::vector<Card> knownOnly(Board board)
{
    std::vector<Card> cards;
    for (const auto& entry : board)
        if (entry)
            cards.push_back(*entry);
    return cards;
}

// Calls fn(i) for i in [0, count): on the pool when there is one, else in order here.
template<typename Fn>
void forEachIndex(ThreadPool* pool, int count, Fn&& fn)
{
    if (pool && count > 1) {
        pool->parallelFor(count, fn);
        return;
    }
    for (int i = 0; i < count; ++i)
        fn(i);
}

// The partial sums of an exact run: one block per card of the first blank.
struct Block {
    HandStats sum;
    std::int64_t deals = 0;
};

HandStats meanOf(std::span<const Block> blocks)
{
    HandStats sum;
    std::int64_t deals = 0;
    for (const Block& block : blocks) {
        sum += block.sum;
        deals += block.deals;
    }
    return sum / double(deals);
}

using FieldSums = std::array<double, HAND_STATS_FIELD_NB>;

// Whether every sum of the weights, each taken up to `times` times, is exact: all weights
// whole multiples of one power of two, small enough that no such sum reaches 2^53 of them.
bool sumsAreExact(std::span<const WeightedCombo> combos, double times)
{
    int finest = std::numeric_limits<int>::max();
    double total = 0;
    for (const auto& [combo, w] : combos) {
        if (!std::isfinite(w))
            return false;
        if (w == 0)
            continue;
        int exponent = 0;
        const double fraction = std::frexp(std::abs(w), &exponent);
        const auto mantissa = std::uint64_t(std::ldexp(fraction, 53));
        finest = std::min(finest, exponent - 53 + std::countr_zero(mantissa));
        total += std::abs(w);
    }
    // Half of 2^53 units leaves room for the rounding of the totals themselves.
    return total == 0 || total * times < std::ldexp(1.0, 52 + finest);
}

// Adds one deal to a block's sums as categorising the deal would: each combination adds its
// weight, in input order, to the fields it hits (fieldsOf(i) for the i-th), then the deal's
// sums go into the block's. A field the deal leaves at zero is not added: adding a zero to a
// sum that never is -0 leaves it as it is.
template<typename FieldsOf>
void addDeal(std::span<const WeightedCombo> combos, FieldsOf&& fieldsOf, FieldSums& deal, FieldSums& sum)
{
    BoardCategorizer::FieldMask touched{};
    for (std::size_t i = 0; i < combos.size(); ++i) {
        const BoardCategorizer::FieldMask hit = fieldsOf(i);
        const double w = combos[i].second;
        for (std::size_t word = 0; word < 2; ++word) {
            touched[word] |= hit[word];
            for (std::uint64_t bits = hit[word]; bits; bits &= bits - 1)
                deal[64 * word + std::size_t(std::countr_zero(bits))] += w;
        }
    }
    for (std::size_t word = 0; word < 2; ++word)
        for (std::uint64_t bits = touched[word]; bits; bits &= bits - 1) {
            const std::size_t f = 64 * word + std::size_t(std::countr_zero(bits));
            sum[f] += deal[f];
            deal[f] = 0;
        }
}

#if defined(__x86_64__)
// Each byte's bits as eight lanes of all ones or zeros.
alignas(64) constexpr auto laneMasks = [] {
    std::array<std::array<std::uint64_t, 8>, 256> masks{};
    for (std::size_t byte = 0; byte < masks.size(); ++byte)
        for (std::size_t lane = 0; lane < 8; ++lane)
            masks[byte][lane] = (byte >> lane) & 1 ? ~std::uint64_t{0} : 0;
    return masks;
}();

// addDeal eight fields abreast: each combination adds its weight to the lanes of the fields
// it hits and zero to the others, which leaves them as they are (a lane's sum starts at +0
// and never turns -0), so every field still takes its terms one by one in input order. The
// lanes come from a table, as mask registers filled from general ones are slow on some
// processors.
[[gnu::target("avx512f")]] void addDealWide(std::span<const WeightedCombo> combos,
                                            const BoardCategorizer::FieldMask* fields, FieldSums& sum)
{
    constexpr int WIDTH = 8, VECTORS = (HAND_STATS_FIELD_NB + WIDTH - 1) / WIDTH;
    __m512d deal[VECTORS];
    for (__m512d& d : deal)
        d = _mm512_setzero_pd();
    BoardCategorizer::FieldMask touched{};
    for (std::size_t i = 0; i < combos.size(); ++i) {
        const __m512i w = _mm512_castpd_si512(_mm512_set1_pd(combos[i].second));
        const std::uint64_t words[2] = {fields[i][0], fields[i][1]};
        touched[0] |= words[0];
        touched[1] |= words[1];
        for (int v = 0; v < VECTORS; ++v) {
            const auto byte = std::size_t(words[v / 8] >> (WIDTH * (v % 8))) & 0xFF;
            const __m512i lanes = _mm512_load_si512(laneMasks[byte].data());
            deal[v] = _mm512_add_pd(deal[v], _mm512_castsi512_pd(_mm512_and_si512(w, lanes)));
        }
    }
    const auto* touchedBytes = reinterpret_cast<const std::uint8_t*>(&touched);
    for (int v = 0; v < VECTORS; ++v) {
        const __mmask8 hit = __mmask8(touchedBytes[v]);
        double* at = sum.data() + WIDTH * v;
        _mm512_mask_storeu_pd(at, hit, _mm512_add_pd(_mm512_maskz_loadu_pd(hit, at), deal[v]));
    }
}
#endif

// addDeal for fields laid out in input order, eight abreast where the processor can.
void addDealFields(std::span<const WeightedCombo> combos, const BoardCategorizer::FieldMask* fields, FieldSums& deal,
                   FieldSums& sum)
{
#if defined(__x86_64__)
    static const bool wide = __builtin_cpu_supports("avx512f");
    if (wide) {
        addDealWide(combos, fields, sum);
        return;
    }
#endif
    addDeal(
        combos, [&](std::size_t i) { return fields[i]; }, deal, sum);
}

HandStats statsOf(const FieldSums& sum)
{
    HandStats stats;
    for (int f = 0; f < HAND_STATS_FIELD_NB; ++f)
        stats.*handStatsFields[std::size_t(f)].member = sum[std::size_t(f)];
    return stats;
}

// Every deal categorised on its own. On a pool a task takes every EXACT_TASKS-th first card,
// which spreads the long blocks of the low first cards over the tasks; each task keeps what
// it learns of the combinations on its boards for all its deals.
constexpr std::size_t EXACT_TASKS = 8;

// exactMean when every deal is a flop of three distinct cards and every sum the run makes is
// exact, so that the totals do not depend on the order of their terms: each combination's
// uses of each entry of what it hits are counted, and weighed once at the end.
HandStats countedMean(Board board, std::span<const WeightedCombo> combos, std::span<const Card> cards, ThreadPool* pool,
                      const std::stop_token& stop)
{
    const std::size_t tasks = pool ? std::min(EXACT_TASKS, cards.size()) : 1;
    std::vector<FieldSums> totals(tasks, FieldSums{});
    std::vector<std::int64_t> deals(tasks, 0);
    forEachIndex(pool, int(tasks), [&](int task) {
        Dealer dealer(board, cards, stop);
        BoardCategorizer::RepeatedBoards categorizer(combos, true);
        std::vector<std::uint32_t> entries(combos.size());
        // Kept from run to run, as the categorizer keeps its storage.
        thread_local std::vector<std::uint64_t> uses;
        uses.clear();
        for (std::size_t first = std::size_t(task); first < cards.size(); first += tasks)
            dealer.runFrom(first, [&](std::span<const Card> filled) {
                categorizer.entriesHit(filled, entries);
                if (uses.size() < categorizer.entryCount())
                    uses.resize(2 * categorizer.entryCount(), 0);
                for (std::uint32_t e : entries)
                    ++uses[e];
                ++deals[std::size_t(task)];
            });
        FieldSums& total = totals[std::size_t(task)];
        for (std::uint32_t e = 1; e < categorizer.entryCount(); ++e) {
            const BoardCategorizer::FieldMask& hit = categorizer.fieldsOf(e);
            const double term = double(uses[e]) * combos[categorizer.comboOf(e)].second;
            for (std::size_t word = 0; word < 2; ++word)
                for (std::uint64_t bits = hit[word]; bits; bits &= bits - 1)
                    total[64 * word + std::size_t(std::countr_zero(bits))] += term;
        }
    });
    FieldSums sum{};
    std::int64_t dealCount = 0;
    for (std::size_t t = 0; t < tasks; ++t) {
        for (int f = 0; f < HAND_STATS_FIELD_NB; ++f)
            sum[std::size_t(f)] += totals[t][std::size_t(f)];
        dealCount += deals[t];
    }
    return statsOf(sum) / double(dealCount);
}

HandStats exactMean(Board board, std::span<const WeightedCombo> combos, std::span<const Card> cards, std::int64_t deals,
                    ThreadPool* pool, const std::stop_token& stop)
{
    // Keying each combination's fields by flop pays when the flops outnumber its keys
    // several times over: with every flop card Unknown, or nearly.
    const bool keyFlops = board.size() == FLOP_SIZE && deals >= 4 * BoardCategorizer::RepeatedBoards::FLOP_KEY_NB;
    const auto knownCount = std::count_if(board.begin(), board.end(), [](const auto& e) { return e.has_value(); });
    if (keyFlops && popCount(knownCards(board)) == knownCount && sumsAreExact(combos, double(deals)))
        return countedMean(board, combos, cards, pool, stop);

    std::vector<Block> blocks(cards.size());
    const std::size_t tasks = pool ? std::min(EXACT_TASKS, cards.size()) : 1;
    forEachIndex(pool, int(tasks), [&](int task) {
        Dealer dealer(board, cards, stop);
        BoardCategorizer::RepeatedBoards categorizer(combos, keyFlops);
        std::vector<BoardCategorizer::FieldMask> fields(combos.size());
        FieldSums deal{};
        for (std::size_t first = std::size_t(task); first < cards.size(); first += tasks) {
            FieldSums sum{};
            std::int64_t count = 0;
            dealer.runFrom(first, [&](std::span<const Card> filled) {
                categorizer.fieldsHit(filled, fields);
                addDealFields(combos, fields.data(), deal, sum);
                ++count;
            });
            blocks[first] = {statsOf(sum), count};
        }
    });
    return meanOf(blocks);
}

// A suit permutation as what it does to each card index.
using CardMap = std::array<std::uint8_t, CARD_NB>;

constexpr std::array<CardMap, 24> suitPermutations = [] {
    std::array<CardMap, 24> maps{};
    std::array<int, SUIT_NB> suits = {0, 1, 2, 3};
    for (CardMap& map : maps) {
        for (int i = 0; i < CARD_NB; ++i)
            map[i] = std::uint8_t(i / SUIT_NB * SUIT_NB + suits[i % SUIT_NB]);
        std::next_permutation(suits.begin(), suits.end());
    }
    return maps;
}();

// The position in suitPermutations of each permutation, by the suits it gives suit 0 to 3,
// two bits each, suit 0's lowest.
constexpr std::array<std::uint8_t, 256> suitPermutationOf = [] {
    std::array<std::uint8_t, 256> positions{};
    for (std::size_t m = 0; m < suitPermutations.size(); ++m)
        positions[std::size_t(suitPermutations[m][0] | suitPermutations[m][1] << 2 | suitPermutations[m][2] << 4 |
                              suitPermutations[m][3] << 6)] = std::uint8_t(m);
    return positions;
}();

HandCombo mapped(const CardMap& map, HandCombo combo)
{
    return HandCombo(Card::fromIndex(map[combo.card1().index()]), Card::fromIndex(map[combo.card2().index()]));
}

// Whether a deal's totals come out the same whichever order its combinations are added in:
// when every weight is the same (a total is then a count of equal terms, added up one way),
// or when every sum is exact.
bool sumsIgnoreOrder(std::span<const WeightedCombo> live)
{
    const auto bits = [](double w) { return std::bit_cast<std::uint64_t>(w); };
    if (std::all_of(live.begin(), live.end(), [&](const auto& e) { return bits(e.second) == bits(live[0].second); }))
        return true;
    return sumsAreExact(live, 1);
}

// The suit permutations that map the live combinations onto themselves, with their weights
// when asked. Under them a combination on a deal falls into the same categories as its image
// on the deal's image, and with the weights a deal and its image have the same totals, term
// for term.
std::vector<const CardMap*> symmetriesOf(std::span<const WeightedCombo> live, bool keepingWeights)
{
    std::vector<double> weight(COMBO_NB, 0);
    std::vector<std::uint8_t> present(COMBO_NB, 0);
    for (const auto& [combo, w] : live) {
        weight[std::size_t(combo.index())] += w;
        present[std::size_t(combo.index())] = 1;
    }
    std::vector<const CardMap*> symmetries;
    for (const CardMap& map : suitPermutations) {
        const bool keeps = std::all_of(live.begin(), live.end(), [&](const auto& e) {
            const auto from = std::size_t(e.first.index()), to = std::size_t(mapped(map, e.first).index());
            return present[to] && (!keepingWeights || weight[to] == weight[from]);
        });
        if (keeps)
            symmetries.push_back(&map);
    }
    return symmetries;
}

// Deals that a suit permutation of the live combinations' symmetries turns into each other,
// up to the order of the flop cards, form a class, categorised once on a board of it. Every
// deal then adds, in enumeration order and in the same blocks as exactMean, either its
// class's totals (when the symmetries keep the weights and a deal's sums ignore the order of
// their terms), or the weight of each combination, in input order, to the fields its image
// hits on the class's board: the same sums, term for term, as categorising every deal.
//
// The storage is kept small (a word per deal, a class's totals as its non-zero fields), so
// that repeated runs reuse the same heap memory instead of faulting in fresh pages.
class ClassMean {
public:
    // The longest board whose key fits in a word of 32 bits: the categorisation's own limit.
    static constexpr std::size_t MAX_BOARD = 5;

    enum class Mode : std::uint8_t { classTotals, combinationFields };

    ClassMean(Mode mode, Board board, std::span<const Card> cards, std::vector<WeightedCombo> live,
              std::vector<const CardMap*> symmetries, std::int64_t deals)
        : mMode(mode), mBoard(board), mCards(cards), mLive(std::move(live)), mSymmetries(std::move(symmetries)),
          mFlopSize(std::min(board.size(), FLOP_SIZE)), mDeals(std::size_t(deals)), mOffsets(cards.size() + 1)
    {
        if (mode == Mode::combinationFields) {
            mDealMaps.resize(std::size_t(deals));
            // Where each symmetry takes each live combination in the live list.
            std::vector<std::uint32_t> position(COMBO_NB, 0);
            for (std::size_t i = 0; i < mLive.size(); ++i)
                position[std::size_t(mLive[i].first.index())] = std::uint32_t(i);
            mImages.resize(suitPermutations.size() * mLive.size());
            for (const CardMap* map : mSymmetries) {
                const auto m = std::size_t(map - suitPermutations.data());
                for (std::size_t i = 0; i < mLive.size(); ++i)
                    mImages[m * mLive.size() + i] = position[std::size_t(mapped(*map, mLive[i].first).index())];
            }
        }
        // At least deals / symmetries classes; the table grows if there are more than guessed.
        const std::size_t guess = 2 * std::size_t(deals) / mSymmetries.size() + 32;
        resizeSlots(2 * guess);
        mClassKeys.reserve(guess);

        // The orbits of the suits. The symmetries are every permutation within them when their
        // number is the product of the orbits' factorials.
        for (int suit = 0; suit < SUIT_NB; ++suit) {
            int orbit = 0;
            for (int other = 0; other < SUIT_NB; ++other)
                // The deuce's card index is its suit.
                if (std::any_of(mSymmetries.begin(), mSymmetries.end(),
                                [&](const CardMap* map) { return (*map)[std::size_t(suit)] == other; }))
                    mOrbitSuits[std::size_t(suit)][std::size_t(orbit++)] = std::uint8_t(other);
            mOrbit[std::size_t(suit)] = mOrbitSuits[std::size_t(suit)][0];
        }
        std::size_t product = 1;
        for (int suit = 0; suit < SUIT_NB; ++suit)
            if (mOrbit[std::size_t(suit)] == suit) {
                std::size_t size = 0;
                for (int other = 0; other < SUIT_NB; ++other)
                    size += mOrbit[std::size_t(other)] == suit;
                for (std::size_t k = 2; k <= size; ++k)
                    product *= k;
            }
        mEveryPermutation = mSymmetries.size() == product;
    }

    HandStats run(ThreadPool* pool, const std::stop_token& stop)
    {
        placeBlocks();
        keyDeals(pool, stop);
        if (stop.stop_requested())
            return {};
        numberClasses();
        std::vector<Block> blocks(mCards.size());
        if (mMode == Mode::classTotals) {
            categorize(pool, stop);
            forEachIndex(pool, int(mCards.size()), [&](int first) {
                if (!stop.stop_requested())
                    blocks[std::size_t(first)] = addUp(std::size_t(first));
            });
        } else {
            findFields(pool, stop);
            forEachIndex(pool, int(mCards.size()), [&](int first) {
                if (!stop.stop_requested())
                    blocks[std::size_t(first)] = addUpFields(std::size_t(first));
            });
        }
        return meanOf(blocks);
    }

private:
    static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};
    static constexpr std::size_t CLASS_CHUNK = 64;
    static constexpr std::size_t KEY_TASKS = 8;
    // About as many non-zero totals as a class has on a flop.
    static constexpr std::size_t FIELDS_GUESS = 32;

    // A chunk of classes' totals: the non-zero fields of each in turn.
    struct Chunk {
        std::vector<std::uint8_t> fields;
        std::vector<double> values;
        std::array<std::uint32_t, CLASS_CHUNK + 1> starts{};
    };

    // Flop order does not matter to the categorisation: a flop of three, two or one cards.
    void sortFlop(std::array<std::uint8_t, MAX_BOARD>& image) const
    {
        const auto order = [&](std::size_t i, std::size_t j) {
            if (image[j] < image[i])
                std::swap(image[i], image[j]);
        };
        if (mFlopSize >= 2)
            order(0, 1);
        if (mFlopSize == 3) {
            order(1, 2);
            order(0, 1);
        }
    }

    static std::uint32_t packed(std::span<const std::uint8_t> image)
    {
        std::uint32_t key = 0;
        for (std::uint8_t card : image)
            key = key << 6 | card;
        return key;
    }

    // The deal's class key: an image of it, the flop cards in increasing order, six bits a card,
    // that is the same for every deal of the class.
    // With a map, also the position in suitPermutations of a symmetry taking the deal there.
    template<bool WithMap>
    std::uint32_t keyOf(std::span<const Card> filled, std::uint8_t* map) const
    {
        return mEveryPermutation ? sortedSuitsKey<WithMap>(filled, map) : leastImageKey<WithMap>(filled, map);
    }

    // The least image over the symmetries.
    template<bool WithMap>
    std::uint32_t leastImageKey(std::span<const Card> filled, std::uint8_t* bestMap) const
    {
        auto best = std::numeric_limits<std::uint32_t>::max();
        std::array<std::uint8_t, MAX_BOARD> image{};
        for (const CardMap* map : mSymmetries) {
            for (std::size_t i = 0; i < filled.size(); ++i)
                image[i] = (*map)[std::size_t(filled[i].index())];
            sortFlop(image);
            if (const std::uint32_t key = packed(std::span(image).first(filled.size())); key < best) {
                best = key;
                if constexpr (WithMap)
                    *bestMap = std::uint8_t(map - suitPermutations.data());
            }
        }
        return best;
    }

    // With every permutation within the orbits a symmetry, the image that gives each orbit's
    // suits in increasing order to its suits in decreasing order of what they hold: the flop
    // ranks, then the rank of each later card.
    template<bool WithMap>
    std::uint32_t sortedSuitsKey(std::span<const Card> filled, std::uint8_t* map) const
    {
        std::array<std::uint32_t, SUIT_NB> holds{};
        const std::size_t later = filled.size() - mFlopSize;
        for (std::size_t i = 0; i < filled.size(); ++i) {
            const auto index = unsigned(filled[i].index());
            holds[index % SUIT_NB] |= i < mFlopSize ? 1u << (4 * later + index / SUIT_NB)
                                                    : (index / SUIT_NB + 1) << (4 * (later - 1 - (i - mFlopSize)));
        }
        // Insertion sort of the four suits by orbit, then by decreasing holding.
        std::array<std::uint8_t, SUIT_NB> order = {0, 1, 2, 3};
        const auto before = [&](std::uint8_t a, std::uint8_t b) {
            return mOrbit[a] != mOrbit[b] ? mOrbit[a] < mOrbit[b] : holds[a] > holds[b];
        };
        for (std::size_t i = 1; i < SUIT_NB; ++i)
            for (std::size_t j = i; j > 0 && before(order[j], order[j - 1]); --j)
                std::swap(order[j], order[j - 1]);
        std::array<std::uint8_t, SUIT_NB> relabel{};
        for (std::size_t i = 0, taken = 0; i < SUIT_NB; ++i) {
            taken = i > 0 && mOrbit[order[i]] == mOrbit[order[i - 1]] ? taken + 1 : 0;
            relabel[order[i]] = mOrbitSuits[order[i]][taken];
        }
        if constexpr (WithMap)
            *map = suitPermutationOf[std::size_t(relabel[0] | relabel[1] << 2 | relabel[2] << 4 | relabel[3] << 6)];
        std::array<std::uint8_t, MAX_BOARD> image{};
        for (std::size_t i = 0; i < filled.size(); ++i) {
            const auto index = unsigned(filled[i].index());
            image[i] = std::uint8_t(index / SUIT_NB * SUIT_NB + relabel[index % SUIT_NB]);
        }
        sortFlop(image);
        return packed(std::span(image).first(filled.size()));
    }

    // Where each first card's deals start: C(u - 1 - first, f - 1) x (u - f)(u - f - 1)... over
    // l factors for f flop and l later blanks, or (u - 1)(u - 2)... over l - 1 factors without
    // flop blanks.
    void placeBlocks()
    {
        const auto u = std::int64_t(mCards.size());
        std::int64_t f = 0, l = 0;
        for (std::size_t i = 0; i < mBoard.size(); ++i)
            if (!mBoard[i])
                ++(i < FLOP_SIZE ? f : l);
        const auto falling = [](std::int64_t from, std::int64_t factors) {
            std::int64_t product = 1;
            for (std::int64_t j = 0; j < factors; ++j)
                product *= from - j;
            return product;
        };
        std::size_t deal = 0;
        for (std::int64_t first = 0; first < u; ++first) {
            mOffsets[std::size_t(first)] = deal;
            const std::int64_t n = u - 1 - first;
            std::int64_t count = 0;
            if (f == 0)
                count = falling(u - 1, l - 1);
            else if (n >= f - 1)
                count = falling(n, f - 1) / falling(f - 1, f - 1) * falling(u - f, l);
            deal += std::size_t(count);
        }
        mOffsets[mCards.size()] = deal;
        assert(deal == mDeals.size());
    }

    // Each deal's class key, on the pool: a task takes every KEY_TASKS-th first card, which
    // spreads the long blocks of the low first cards over the tasks.
    void keyDeals(ThreadPool* pool, const std::stop_token& stop)
    {
        forEachIndex(pool, int(std::min(KEY_TASKS, mCards.size())), [&](int task) {
            Dealer dealer(mBoard, mCards, stop);
            for (std::size_t first = std::size_t(task); first < mCards.size(); first += KEY_TASKS) {
                std::size_t deal = mOffsets[first];
                if (mDealMaps.empty())
                    dealer.runFrom(
                        first, [&](std::span<const Card> filled) { mDeals[deal++] = keyOf<false>(filled, nullptr); });
                else
                    dealer.runFrom(first, [&](std::span<const Card> filled) {
                        mDeals[deal] = keyOf<true>(filled, &mDealMaps[deal]);
                        ++deal;
                    });
            }
        });
    }

    // A slot holds a class's key in its high word and the class in its low word.
    void resizeSlots(std::size_t atLeast)
    {
        std::size_t capacity = 64;
        while (capacity < atLeast)
            capacity *= 2;
        mSlots.assign(capacity, EMPTY);
        mShift = 64 - std::countr_zero(capacity);
    }

    std::uint64_t& slotOf(std::uint32_t key)
    {
        std::size_t slot = std::size_t((key * 0x9E3779B97F4A7C15ull) >> mShift);
        while (mSlots[slot] != EMPTY && std::uint32_t(mSlots[slot] >> 32) != key)
            slot = (slot + 1) & (mSlots.size() - 1);
        return mSlots[slot];
    }

    // Turns each deal's key into its class, the classes numbered in order of their first deal.
    void numberClasses()
    {
        for (std::uint32_t& deal : mDeals) {
            std::uint64_t* slot = &slotOf(deal);
            if (*slot == EMPTY) {
                if (2 * (mClassKeys.size() + 1) > mSlots.size()) {
                    resizeSlots(2 * mSlots.size());
                    for (std::size_t k = 0; k < mClassKeys.size(); ++k)
                        slotOf(mClassKeys[k]) = std::uint64_t(mClassKeys[k]) << 32 | k;
                    slot = &slotOf(deal);
                }
                *slot = std::uint64_t(deal) << 32 | mClassKeys.size();
                mClassKeys.push_back(deal);
            }
            deal = std::uint32_t(*slot);
        }
    }

    void categorize(ThreadPool* pool, const std::stop_token& stop)
    {
        const std::size_t classes = mClassKeys.size();
        mChunks.resize((classes + CLASS_CHUNK - 1) / CLASS_CHUNK);
        forEachIndex(pool, int(mChunks.size()), [&](int c) {
            Chunk& chunk = mChunks[std::size_t(c)];
            const std::size_t first = std::size_t(c) * CLASS_CHUNK, end = std::min(classes, first + CLASS_CHUNK);
            std::vector<Card> board(mBoard.size(), Card::fromIndex(0));
            chunk.fields.reserve(CLASS_CHUNK * FIELDS_GUESS);
            chunk.values.reserve(CLASS_CHUNK * FIELDS_GUESS);
            for (std::size_t k = first; k < end && !stop.stop_requested(); ++k) {
                boardOf(mClassKeys[k], board);
                const HandStats stats = BoardCategorizer::stats(board, mLive);
                for (int f = 0; f < HAND_STATS_FIELD_NB; ++f)
                    if (const double value = stats.*handStatsFields[std::size_t(f)].member; value != 0) {
                        chunk.fields.push_back(std::uint8_t(f));
                        chunk.values.push_back(value);
                    }
                chunk.starts[k - first + 1] = std::uint32_t(chunk.fields.size());
            }
        });
    }

    // The block of one first card. A field a class leaves at zero is not added: adding a zero
    // to a sum that never is -0 leaves it as it is.
    Block addUp(std::size_t first) const
    {
        std::array<double, HAND_STATS_FIELD_NB> sum{};
        for (std::size_t deal = mOffsets[first]; deal < mOffsets[first + 1]; ++deal) {
            const std::uint32_t k = mDeals[deal];
            const Chunk& chunk = mChunks[k / CLASS_CHUNK];
            for (std::uint32_t e = chunk.starts[k % CLASS_CHUNK], end = chunk.starts[k % CLASS_CHUNK + 1]; e < end; ++e)
                sum[chunk.fields[e]] += chunk.values[e];
        }
        return blockOf(first, sum);
    }

    // Each class's fields hit by each live combination, on the pool.
    void findFields(ThreadPool* pool, const std::stop_token& stop)
    {
        const std::size_t classes = mClassKeys.size(), n = mLive.size();
        mFields.resize(classes * n);
        forEachIndex(pool, int((classes + CLASS_CHUNK - 1) / CLASS_CHUNK), [&](int c) {
            std::vector<Card> board(mBoard.size(), Card::fromIndex(0));
            const std::size_t first = std::size_t(c) * CLASS_CHUNK, end = std::min(classes, first + CLASS_CHUNK);
            for (std::size_t k = first; k < end && !stop.stop_requested(); ++k) {
                boardOf(mClassKeys[k], board);
                BoardCategorizer::fieldsHit(board, mLive, std::span(mFields).subspan(k * n, n));
            }
        });
    }

    // The block of one first card, each deal summed on its own as categorising it would: each
    // combination adds its weight, in input order, to the fields its image hits on the class's
    // board; the deal's sums then go into the block's.
    Block addUpFields(std::size_t first) const
    {
        const std::size_t n = mLive.size();
        FieldSums sum{}, deal{};
        for (std::size_t d = mOffsets[first]; d < mOffsets[first + 1]; ++d) {
            const BoardCategorizer::FieldMask* fields = &mFields[std::size_t(mDeals[d]) * n];
            const std::uint32_t* images = &mImages[std::size_t(mDealMaps[d]) * n];
            addDeal(
                mLive, [&](std::size_t i) { return fields[images[i]]; }, deal, sum);
        }
        return blockOf(first, sum);
    }

    Block blockOf(std::size_t first, const FieldSums& sum) const
    {
        return {statsOf(sum), std::int64_t(mOffsets[first + 1] - mOffsets[first])};
    }

    // A class's key is a board of the class.
    void boardOf(std::uint32_t key, std::span<Card> board) const
    {
        for (std::size_t i = 0; i < board.size(); ++i)
            board[i] = Card::fromIndex(int(key >> (6 * (board.size() - 1 - i)) & 63));
    }

    Mode mMode;
    Board mBoard;
    std::span<const Card> mCards;
    std::vector<WeightedCombo> mLive;
    std::vector<const CardMap*> mSymmetries;
    // Each suit's orbit, as its least suit, and the orbit's suits in increasing order.
    std::array<std::uint8_t, SUIT_NB> mOrbit{};
    std::array<std::array<std::uint8_t, SUIT_NB>, SUIT_NB> mOrbitSuits{};
    bool mEveryPermutation = false;
    std::size_t mFlopSize;
    // Each deal's key, then its class, in enumeration order.
    std::vector<std::uint32_t> mDeals;
    std::vector<std::size_t> mOffsets;
    std::vector<std::uint64_t> mSlots;
    int mShift = 0;
    std::vector<std::uint32_t> mClassKeys;
    std::vector<Chunk> mChunks;
    // With combinationFields: the symmetry that takes each deal to its class's board, where
    // each symmetry takes each live combination, and each class's fields of each combination.
    std::vector<std::uint8_t> mDealMaps;
    std::vector<std::uint32_t> mImages;
    std::vector<BoardCategorizer::FieldMask> mFields;
};

HandStats sampledMean(Board board, std::span<const WeightedCombo> combos, std::span<const Card> cards,
                      const detail::Shuffler& shuffler, ThreadPool* pool, const std::stop_token& stop)
{
    // The fills are drawn in order from the one generator, then categorised anywhere and
    // summed in order.
    const std::vector<int> blanks = blankPositions(board);
    std::vector<Card> filled(std::size_t(sampleFills) * board.size(), Card::fromIndex(0));
    std::vector<Card> shuffled;
    for (int fill = 0; fill < sampleFills; ++fill) {
        shuffled.assign(cards.begin(), cards.end());
        shuffler(shuffled);
        Card* out = &filled[std::size_t(fill) * board.size()];
        std::size_t next = 0;
        for (std::size_t i = 0; i < board.size(); ++i)
            out[i] = board[i] ? *board[i] : shuffled[next++];
    }
    std::vector<HandStats> totals(sampleFills);
    forEachIndex(pool, sampleFills, [&](int fill) {
        if (stop.stop_requested())
            return;
        totals[std::size_t(fill)] = BoardCategorizer::stats(
            std::span<const Card>(&filled[std::size_t(fill) * board.size()], board.size()), combos);
    });
    HandStats sum;
    for (const HandStats& t : totals)
        sum += t;
    return sum / double(sampleFills);
}

} // namespace

std::vector<Card> unseen(Board board, CardMask dead)
{
    const CardMask out = knownCards(board) | dead;
    std::vector<Card> cards;
    for (Card c : Deck::all)
        if (!(c.mask() & out))
            cards.push_back(c);
    return cards;
}

std::optional<std::int64_t> dealCount(Board board, int unseen)
{
    std::int64_t flop = 0, later = 0;
    for (std::size_t i = 0; i < board.size(); ++i)
        if (!board[i])
            ++(i < FLOP_SIZE ? flop : later);
    const std::int64_t u = unseen;
    if (u < flop + later)
        return 0;
    // C(u, flop) as a running product; each partial product is itself a binomial, so the
    // division is exact.
    std::int64_t count = 1;
    for (std::int64_t i = 1; i <= flop; ++i) {
        if (!multiplyChecked(count, u - i + 1))
            return std::nullopt;
        count /= i;
    }
    for (std::int64_t j = 0; j < later; ++j)
        if (!multiplyChecked(count, u - flop - j))
            return std::nullopt;
    return count;
}

Plan plan(int blanks, std::int64_t deals, std::int64_t liveCombos)
{
    if (blanks < 2)
        return Plan::exact(deals);
    std::int64_t pairs = deals;
    if (multiplyChecked(pairs, liveCombos) && pairs <= exactBudget)
        return Plan::exact(deals);
    return Plan::sampled(sampleFills);
}

void forEachDeal(Board board, std::span<const Card> unseen, const std::function<void(std::span<const Card>)>& visit)
{
    Dealer(board, unseen).run(visit);
}

HandStats detail::average(Board board, std::span<const WeightedCombo> combos, CardMask dead, const Shuffler& shuffler,
                          ThreadPool* pool, std::stop_token stop)
{
    const std::vector<int> blanks = blankPositions(board);
    const std::vector<Card> cards = unseen(board, dead);
    const std::optional<std::int64_t> deals = dealCount(board, int(cards.size()));
    const CardMask known = knownCards(board);
    const auto liveCombos =
        std::count_if(combos.begin(), combos.end(), [known](const auto& e) { return !(e.first.mask() & known); });
    // Without live combinations every deal totals zero, as do the known cards alone; this
    // also spares enumerating millions of empty deals.
    if (blanks.empty() || deals == 0 || liveCombos == 0)
        return BoardCategorizer::stats(knownOnly(board), combos);

    const Plan chosen = deals ? plan(int(blanks.size()), *deals, liveCombos) : Plan::sampled(sampleFills);
    if (chosen.kind == Plan::Kind::exact) {
        std::vector<WeightedCombo> live;
        for (const auto& entry : combos)
            if (!(entry.first.mask() & known))
                live.push_back(entry);
        if (board.size() <= ClassMean::MAX_BOARD) {
            using Mode = ClassMean::Mode;
            if (sumsIgnoreOrder(live))
                if (auto symmetries = symmetriesOf(live, true); symmetries.size() > 1)
                    return ClassMean(Mode::classTotals, board, cards, std::move(live), std::move(symmetries), *deals)
                        .run(pool, stop);
            if (auto symmetries = symmetriesOf(live, false); symmetries.size() > 1)
                return ClassMean(Mode::combinationFields, board, cards, std::move(live), std::move(symmetries), *deals)
                    .run(pool, stop);
        }
        return exactMean(board, combos, cards, *deals, pool, stop);
    }
    return sampledMean(board, combos, cards, shuffler, pool, stop);
}

HandStats stats(Board board, std::span<const WeightedCombo> combos, CardMask dead, ThreadPool* pool,
                std::stop_token stop)
{
    SplitMix64 generator(sampleSeed);
    return stats(board, combos, dead, generator, pool, std::move(stop));
}

} // namespace corvane::BlankFill
