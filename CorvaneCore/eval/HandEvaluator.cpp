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

// Card i's rank bit in the 16-bit lane of its suit. Summed over seven cards like their keys, it
// holds each suit's ranks, fewer steps than gathering one suit's bits from the card mask.
constexpr std::array<std::uint64_t, CARD_NB> suitLaneBits = [] {
    std::array<std::uint64_t, CARD_NB> bits{};
    for (int i = 0; i < CARD_NB; ++i)
        bits[i] = std::uint64_t{1} << (16 * (i % SUIT_NB) + i / SUIT_NB);
    return bits;
}();

} // namespace

HandRank detail::flushRank7(const HandEvaluatorTables& t, const Card* cards, std::uint64_t key)
{
    std::uint64_t lanes = 0;
    for (int i = 0; i < 7; ++i)
        lanes += suitLaneBits[cards[i].index()];
    const int suit = std::countr_zero(std::uint32_t(key >> EvalHand::SUIT_SHIFT) & 0x8888) >> 2;
    return t.flush[std::uint16_t(lanes >> (16 * suit))];
}

void detail::rank7Scalar(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, HandRank* ranks)
{
    for (std::size_t i = 0; i < hands.size(); ++i)
        ranks[i] = rank7(t, hands[i].data());
}

#if defined(__x86_64__)

namespace {

static_assert(sizeof(std::array<Card, 7>) == 7, "the wide path reads eight hands as 56 packed bytes");

// The card keys cut into byte planes, 64 entries each (index 52...63 zero) so that one byte
// permutation reads a plane for every card of eight hands: the low part's two bytes, the high
// part's two and the suit counters' two. A plane's bytes summed over a hand's cards (at most
// 7 x 255) give that byte's share of the hand's key, with no carry lost between planes.
struct KeyPlanes {
    static constexpr int LOW = 0, HIGH = 2, SUITS = 4, PLANE_NB = 6;
    alignas(64) std::array<std::array<std::uint8_t, 64>, PLANE_NB> bytes{};
};

constexpr KeyPlanes keyPlanes = [] {
    KeyPlanes planes;
    for (int i = 0; i < CARD_NB; ++i) {
        const std::uint64_t key = EvalHand::keyOf(Card::fromIndex(i));
        const std::uint64_t fields[3] = {(key >> EvalHand::LOW_SHIFT) & 0xFFFF, key >> EvalHand::HIGH_SHIFT,
                                         (key >> EvalHand::SUIT_SHIFT) & 0xFFFF};
        for (int f = 0; f < 3; ++f) {
            assert(fields[f] <= 0xFFFF);
            planes.bytes[2 * f][i] = std::uint8_t(fields[f]);
            planes.bytes[2 * f + 1][i] = std::uint8_t(fields[f] >> 8);
        }
    }
    return planes;
}();

// Byte 8j + b of the permutation that spreads eight packed hands over the 64-bit lanes: card b
// of hand j, for b < 7; the eighth byte is filled in apart.
constexpr auto handLanes = [] {
    std::array<std::uint8_t, 64> lanes{};
    for (int j = 0; j < 8; ++j)
        for (int b = 0; b < 7; ++b)
            lanes[8 * j + b] = std::uint8_t(7 * j + b);
    return lanes;
}();

// One field of eight hands' keys, one hand per 64-bit lane: its two planes' bytes read by card,
// summed per lane and put in place. The zero-masking forms with every lane kept are the same
// instructions as the plain ones, but start from no undefined vector, which GCC 12 warns of.
[[gnu::target("avx512f,avx512bw,avx512vbmi"), gnu::always_inline]] inline __m512i
keyField(__m512i cards, const __m512i* plane, int first, unsigned shift)
{
    constexpr __mmask64 ALL_BYTES = ~__mmask64{0};
    constexpr __mmask8 ALL_LANES = 0xFF;
    const __m512i zero = _mm512_setzero_si512();
    const __m512i lowByte = _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(ALL_BYTES, cards, plane[first]), zero);
    const __m512i highByte = _mm512_sad_epu8(_mm512_maskz_permutexvar_epi8(ALL_BYTES, cards, plane[first + 1]), zero);
    return _mm512_add_epi64(_mm512_maskz_slli_epi64(ALL_LANES, lowByte, shift),
                            _mm512_maskz_slli_epi64(ALL_LANES, highByte, shift + 8));
}

} // namespace

// Runs of 64 hands: first every key (eight hands per vector: each plane's bytes looked up by
// card and summed per lane), stored; then the table reads of the whole run, which the processor
// overlaps as no key work sits between them; then the run's few flushes. Summing a hand's
// planes in one lane gives the same key as adding its cards' keys one by one.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void
detail::rank7Wide(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, HandRank* ranks)
{
    constexpr std::size_t RUN = 64, WIDTH = 8;
    constexpr __mmask64 PACKED_BYTES = (__mmask64{1} << (7 * WIDTH)) - 1;
    constexpr __mmask64 CARD_BYTES = 0x7F7F7F7F7F7F7F7F;
    const __m512i lanes = _mm512_loadu_si512(handLanes.data());
    const __m512i noCard = _mm512_set1_epi8(63);
    __m512i plane[KeyPlanes::PLANE_NB];
    for (int p = 0; p < KeyPlanes::PLANE_NB; ++p)
        plane[p] = _mm512_load_si512(keyPlanes.bytes[p].data());
    const __m512i start =
        _mm512_set1_epi64(std::int64_t(EvalHand().key() + (std::uint64_t{7} << EvalHand::SIZE_SHIFT)));
    const __m512i flushBits = _mm512_set1_epi64(std::int64_t(EvalHand::FLUSH_BITS));

    alignas(64) std::uint64_t keys[RUN];
    std::size_t i = 0;
    for (; i + RUN <= hands.size(); i += RUN) {
        std::uint64_t flushes = 0;
        for (std::size_t g = 0; g < RUN / WIDTH; ++g) {
            const __m512i packed = _mm512_maskz_loadu_epi8(PACKED_BYTES, hands[i + WIDTH * g].data());
            const __m512i cards = _mm512_mask_permutexvar_epi8(noCard, CARD_BYTES, lanes, packed);
            __m512i key = _mm512_add_epi64(start, keyField(cards, plane, KeyPlanes::LOW, EvalHand::LOW_SHIFT));
            key = _mm512_add_epi64(key, keyField(cards, plane, KeyPlanes::HIGH, EvalHand::HIGH_SHIFT));
            key = _mm512_add_epi64(key, keyField(cards, plane, KeyPlanes::SUITS, EvalHand::SUIT_SHIFT));
            _mm512_store_si512(keys + WIDTH * g, key);
            flushes |= std::uint64_t(_mm512_test_epi64_mask(key, flushBits)) << (WIDTH * g);
        }
        // A flush's ranks alone still make a valid index; its slot is overwritten below.
        for (std::size_t j = 0; j < RUN; ++j)
            ranks[i + j] = t.ranks7[multisetIndex(t, 7, keys[j])];
        for (; flushes; flushes &= flushes - 1) {
            const int j = std::countr_zero(flushes);
            ranks[i + j] = flushRank7(t, hands[i + j].data(), keys[j]);
        }
    }
    rank7Scalar(t, hands.subspan(i), ranks + i);
}

bool detail::wideRank7Supported() noexcept
{
    static const bool supported =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return supported;
}

#else

void detail::rank7Wide(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, HandRank* ranks)
{
    rank7Scalar(t, hands, ranks);
}

bool detail::wideRank7Supported() noexcept
{
    return false;
}

#endif

void rank7(const HandEvaluatorTables& t, std::span<const std::array<Card, 7>> hands, std::span<HandRank> ranks)
{
    assert(ranks.size() >= hands.size());
    if (detail::wideRank7Supported())
        detail::rank7Wide(t, hands, ranks.data());
    else
        detail::rank7Scalar(t, hands, ranks.data());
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
