#include "CorvaneCore/eval/HandEvaluator.h"

#include "CorvaneCore/cards/CardMask.h"

#include <array>
#include <bit>
#include <cassert>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvane::HandEvaluator {

const HandEvaluatorTables& tables() noexcept
{
    static const HandEvaluatorTables t;
    return t;
}

namespace {

using SevenCards = std::array<Card, 7>;

void rank7OneByOne(const HandEvaluatorTables& t, std::span<const SevenCards> hands, HandRank* ranks)
{
    for (std::size_t i = 0; i < hands.size(); ++i)
        ranks[i] = rank7(t, hands[i].data());
}

// The vector paths take runs of this many hands: every key of the run first, then its table reads
// (which the processor overlaps, as no key work sits between them), then its few flushes.
constexpr std::size_t RUN = 64;

// The table reads and flushes of one run whose keys are summed; flushes has bit j set for a
// flush at hand j. A flush's ranks alone still make a valid index; its slot is overwritten.
inline void rankRun(const HandEvaluatorTables& t, const SevenCards* hands, const std::uint64_t* keys,
                    std::uint64_t flushes, HandRank* ranks)
{
    rank7IgnoringSuits(t, std::span(keys, RUN), ranks);
    for (; flushes; flushes &= flushes - 1) {
        const int j = std::countr_zero(flushes);
        ranks[j] = detail::flushRank7(t, hands[j].data(), keys[j]);
    }
}

// What a hand's key starts from before its cards' keys are added: the empty hand's suit counters
// and the count of seven cards, which the vector paths add at once.
constexpr std::uint64_t SEVEN_CARD_START = EvalHand().key() + (std::uint64_t{7} << EvalHand::SIZE_SHIFT);

// A card key's fields apart from the card count, each at most 16 bits: the low part, the high
// part and the suit counters. A field's two bytes are summed apart over a hand's cards (at most
// 7 x 255 each, so nothing carries between them) and put back in place.
struct KeyFields {
    static constexpr int NB = 3;
    static constexpr int SHIFTS[NB] = {EvalHand::LOW_SHIFT, EvalHand::HIGH_SHIFT, EvalHand::SUIT_SHIFT};

    static constexpr std::uint32_t of(std::uint64_t key, int f)
    {
        return f == 0   ? std::uint32_t(key >> EvalHand::LOW_SHIFT) & 0xFFFF
               : f == 1 ? std::uint32_t(key >> EvalHand::HIGH_SHIFT)
                        : std::uint32_t(key >> EvalHand::SUIT_SHIFT) & 0xFFFF;
    }
};

static_assert(sizeof(SevenCards) == 7, "the vector paths read hands as packed bytes");

} // namespace

#if defined(__x86_64__)

namespace {

// Eight abreast: byte planes of the card keys, 64 entries each (52...63 zero), so that one byte
// permutation reads a plane's byte for every card of eight hands; plane 2f holds field f's low
// byte, plane 2f + 1 its high byte.
struct CardKeyPlanes {
    alignas(64) std::array<std::array<std::uint8_t, 64>, 2 * KeyFields::NB> bytes{};
};

constexpr CardKeyPlanes cardKeyPlanes = [] {
    CardKeyPlanes planes;
    for (int i = 0; i < CARD_NB; ++i)
        for (int f = 0; f < KeyFields::NB; ++f) {
            const std::uint32_t field = KeyFields::of(EvalHand::keyOf(Card::fromIndex(i)), f);
            planes.bytes[2 * f][i] = std::uint8_t(field);
            planes.bytes[2 * f + 1][i] = std::uint8_t(field >> 8);
        }
    return planes;
}();

// Byte 8j + b of the permutation that spreads eight packed hands over the 64-bit lanes: card b
// of hand j, for b < 7; the eighth byte is filled in apart.
constexpr auto eightHandLanes = [] {
    std::array<std::uint8_t, 64> lanes{};
    for (int j = 0; j < 8; ++j)
        for (int b = 0; b < 7; ++b)
            lanes[8 * j + b] = std::uint8_t(7 * j + b);
    return lanes;
}();

// Four abreast: byte shuffles read at most 16 entries, so the rank's share of a key (its low and
// high parts, which the suit does not change) is read by rank and the suit counters by suit, from
// planes laid out twice, once for each 128-bit half. Plane 2f holds field f's low byte, 2f + 1
// its high byte; the suit counters are field 2.
struct RankSuitPlanes {
    alignas(32) std::array<std::array<std::uint8_t, 32>, 2 * KeyFields::NB> bytes{};
};

constexpr RankSuitPlanes rankSuitPlanes = [] {
    RankSuitPlanes planes;
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r < RANK_NB; ++r)
            for (int f = 0; f < 2; ++f) {
                const std::uint32_t field = KeyFields::of(EvalHand::keyOf(Card::fromIndex(SUIT_NB * r)), f);
                planes.bytes[2 * f][16 * half + r] = std::uint8_t(field);
                planes.bytes[2 * f + 1][16 * half + r] = std::uint8_t(field >> 8);
            }
        for (int suit = 0; suit < SUIT_NB; ++suit) {
            const std::uint32_t field = KeyFields::of(EvalHand::keyOf(Card::fromIndex(suit)), 2);
            planes.bytes[4][16 * half + suit] = std::uint8_t(field);
            planes.bytes[5][16 * half + suit] = std::uint8_t(field >> 8);
        }
    }
    return planes;
}();

// The shuffle that spreads four packed hands over the 64-bit lanes, from a vector whose low half
// holds bytes 0-15 of the hands and whose high half bytes 12-27. The eighth byte of each lane
// comes out zero, so it reads as the deuce of spades, card 0, whose key the start takes off.
constexpr auto fourHandLanes = [] {
    std::array<std::int8_t, 32> lanes{};
    for (int j = 0; j < 4; ++j)
        for (int b = 0; b < 8; ++b)
            lanes[8 * j + b] = std::int8_t(b == 7 ? -1 : 7 * j + b - (j >= 2 ? 12 : 0));
    return lanes;
}();

constexpr std::uint64_t FOUR_ABREAST_START =
    SEVEN_CARD_START - (EvalHand::keyOf(Card::fromIndex(0)) - (std::uint64_t{1} << EvalHand::SIZE_SHIFT));

// One field of eight hands' keys, one hand per 64-bit lane, in place. The zero-masking forms with
// every lane kept are the plain instructions, but start from no undefined vector, which GCC 12
// warns of.
[[gnu::target("avx512f,avx512bw,avx512vbmi"), gnu::always_inline]] inline __m512i
eightKeyField(__m512i cards, const __m512i* plane, int f)
{
    constexpr __mmask64 ALL_BYTES = ~__mmask64{0};
    constexpr __mmask8 ALL_LANES = 0xFF;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i low = _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(ALL_BYTES, cards, plane[2 * f]), zero);
    const __m512i high = _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(ALL_BYTES, cards, plane[2 * f + 1]), zero);
    const unsigned shift = KeyFields::SHIFTS[f];
    return _mm512_add_epi64(_mm512_maskz_slli_epi64(ALL_LANES, low, shift),
                            _mm512_maskz_slli_epi64(ALL_LANES, high, shift + 8));
}

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void
rank7EightAbreast(const HandEvaluatorTables& t, std::span<const SevenCards> hands, HandRank* ranks)
{
    constexpr std::size_t WIDTH = 8;
    constexpr __mmask64 PACKED_BYTES = (__mmask64{1} << (7 * WIDTH)) - 1;
    constexpr __mmask64 CARD_BYTES = 0x7F7F7F7F7F7F7F7F;
    const __m512i lanes = _mm512_loadu_si512(eightHandLanes.data());
    const __m512i noCard = _mm512_set1_epi8(63);
    __m512i plane[2 * KeyFields::NB];
    for (int p = 0; p < 2 * KeyFields::NB; ++p)
        plane[p] = _mm512_load_si512(cardKeyPlanes.bytes[p].data());
    const __m512i start = _mm512_set1_epi64(std::int64_t(SEVEN_CARD_START));
    const __m512i flushBits = _mm512_set1_epi64(std::int64_t(EvalHand::FLUSH_BITS));

    alignas(64) std::uint64_t keys[RUN];
    std::size_t i = 0;
    for (; i + RUN <= hands.size(); i += RUN) {
        std::uint64_t flushes = 0;
        for (std::size_t g = 0; g < RUN / WIDTH; ++g) {
            const __m512i packed = _mm512_maskz_loadu_epi8(PACKED_BYTES, hands[i + WIDTH * g].data());
            const __m512i cards = _mm512_mask_permutexvar_epi8(noCard, CARD_BYTES, lanes, packed);
            __m512i key = start;
            for (int f = 0; f < KeyFields::NB; ++f)
                key = _mm512_add_epi64(key, eightKeyField(cards, plane, f));
            _mm512_store_si512(keys + WIDTH * g, key);
            flushes |= std::uint64_t(_mm512_test_epi64_mask(key, flushBits)) << (WIDTH * g);
        }
        rankRun(t, hands.data() + i, keys, flushes, ranks + i);
    }
    rank7OneByOne(t, hands.subspan(i), ranks + i);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i fourKeyField(__m256i index, const __m256i* plane, int f)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = _mm256_sad_epu8(_mm256_shuffle_epi8(plane[2 * f], index), zero);
    const __m256i high = _mm256_sad_epu8(_mm256_shuffle_epi8(plane[2 * f + 1], index), zero);
    const int shift = KeyFields::SHIFTS[f];
    return _mm256_add_epi64(_mm256_slli_epi64(low, shift), _mm256_slli_epi64(high, shift + 8));
}

[[gnu::target("avx2")]] void rank7FourAbreast(const HandEvaluatorTables& t, std::span<const SevenCards> hands,
                                              HandRank* ranks)
{
    constexpr std::size_t WIDTH = 4;
    const __m256i lanes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fourHandLanes.data()));
    __m256i plane[2 * KeyFields::NB];
    for (int p = 0; p < 2 * KeyFields::NB; ++p)
        plane[p] = _mm256_load_si256(reinterpret_cast<const __m256i*>(rankSuitPlanes.bytes[p].data()));
    const __m256i start = _mm256_set1_epi64x(std::int64_t(FOUR_ABREAST_START));
    const __m256i flushBits = _mm256_set1_epi64x(std::int64_t(EvalHand::FLUSH_BITS));
    const __m256i rankBits = _mm256_set1_epi8(0x0F), suitBits = _mm256_set1_epi8(SUIT_NB - 1);
    const __m256i zero = _mm256_setzero_si256();

    alignas(32) std::uint64_t keys[RUN];
    std::size_t i = 0;
    for (; i + RUN <= hands.size(); i += RUN) {
        std::uint64_t flushes = 0;
        for (std::size_t g = 0; g < RUN / WIDTH; ++g) {
            // Bytes 0-15 and 12-27 of the four hands: two loads that stay within their 28 bytes.
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(hands[i + WIDTH * g].data());
            const __m256i packed = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 12)), 1);
            const __m256i cards = _mm256_shuffle_epi8(packed, lanes);
            const __m256i rank = _mm256_and_si256(_mm256_srli_epi16(cards, 2), rankBits);
            const __m256i suit = _mm256_and_si256(cards, suitBits);
            __m256i key = _mm256_add_epi64(start, fourKeyField(rank, plane, 0));
            key = _mm256_add_epi64(key, fourKeyField(rank, plane, 1));
            key = _mm256_add_epi64(key, fourKeyField(suit, plane, 2));
            _mm256_store_si256(reinterpret_cast<__m256i*>(keys + WIDTH * g), key);
            const int noFlush =
                _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(key, flushBits), zero)));
            flushes |= std::uint64_t(~noFlush & 0xF) << (WIDTH * g);
        }
        rankRun(t, hands.data() + i, keys, flushes, ranks + i);
    }
    rank7OneByOne(t, hands.subspan(i), ranks + i);
}

} // namespace

detail::BatchWidth detail::widestBatch() noexcept
{
    static const BatchWidth widest =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi")
            ? BatchWidth::eight
        : __builtin_cpu_supports("avx2") ? BatchWidth::four
                                         : BatchWidth::one;
    return widest;
}

#else

detail::BatchWidth detail::widestBatch() noexcept
{
    return BatchWidth::one;
}

#endif

void detail::rank7Batch(const HandEvaluatorTables& t, std::span<const SevenCards> hands, HandRank* ranks,
                        BatchWidth width)
{
    assert(int(width) <= int(widestBatch()));
    switch (width) {
#if defined(__x86_64__)
    case BatchWidth::eight: rank7EightAbreast(t, hands, ranks); return;
    case BatchWidth::four: rank7FourAbreast(t, hands, ranks); return;
#endif
    default: rank7OneByOne(t, hands, ranks);
    }
}

void rank7(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, std::span<HandRank> ranks)
{
    assert(ranks.size() >= hands.size());
    detail::rank7Batch(t, hands, ranks.data(), detail::widestBatch());
}

HandResult evaluate5(std::span<const Card> cards)
{
    return evaluate(cards, {});
}

HandResult evaluate(std::span<const Card> hole, std::span<const Card> board)
{
    const std::size_t n = hole.size() + board.size();
    if (n < 5)
        return {HandCategory::highCard, 0};
    if (n <= EvalHand::MAX_SIZE) {
        CardMask seen = 0;
        for (Card c : hole)
            seen |= c.mask();
        for (Card c : board)
            seen |= c.mask();
        // A card given twice is left to the mask algorithm, which defines that case too.
        if (std::size_t(popCount(seen)) == n) {
            EvalHand hand;
            for (Card c : hole)
                hand += c;
            for (Card c : board)
                hand += c;
            return unpack(value(hand));
        }
    }
    std::uint64_t countWord = 0, suitWord = 0;
    for (Card c : hole)
        addCard(countWord, suitWord, c);
    for (Card c : board)
        addCard(countWord, suitWord, c);
    return evaluateMasks(countWord, suitWord);
}

} // namespace corvane::HandEvaluator
