/*
 * Counts heap allocations to show that an equity calculation which has run once before reuses its
 * working memory. The global allocation functions are replaced for the whole program and add to
 * one counter. A helper runs a calculation twice and returns what the second run added. Against a
 * single hero hand that must be exactly one allocation, and for range against range none.
 */
#include "CorvaneCore/base/Xoshiro256.h"
#include "CorvaneCore/equity/EquityCalculator.h"
#include "tests/CorvaneCore/support/EquityReference.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace corvane;
using namespace corvane::test;

namespace {

// Every allocation of this test program, counted; everything else is as the library does it.
std::atomic<long long> allocationCount{0};

// malloc may return null for a size of 0 without having failed, while operator new must return a
// real pointer, so at least one byte is requested. A true failure has to throw, not return null.
void* countedAllocation(std::size_t size)
{
    // Relaxed order is enough, as the counter guards no other data. Allocations of other threads
    // count too.
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocation(size);
}
// The library's temporary buffers (stable_sort) ask for memory without exceptions.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    // Forwarding keeps the count right: the function called does the counting, so adding here as
    // well would count each array twice.
    return operator new(size, tag);
}
// All forms of new above take their memory from malloc, so each form of delete, plain, array,
// sized or nothrow, has to return it with free.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Takes every second combination. As i is even, i % 10 is 0, 2, 4, 6 or 8 and the weights cycle
// through 0.1, 0.3, 0.5, 0.7 and 0.9.
Combos tenths()
{
    Combos all;
    for (int i = 0; i < COMBO_NB; i += 2)
        all.emplace_back(HandCombo::fromIndex(i), 0.1 * double(1 + i % 10));
    return all;
}

// Allocations made by one more run of the same calculation, once a first run has warmed up.
template<typename Run>
long long allocationsOnceWarm(Run run)
{
    run();
    const long long before = allocationCount.load();
    run();
    return allocationCount.load() - before;
}

} // namespace

TEST(EquityAllocation, AWarmCalculationAllocatesOnlyItsResult)
{
    const Combos all = everyCombo();
    const Combos uneven = tenths();
    const Combos kings = {{combo("KsKh"), 1.0}};
    struct Case {
        const char* name;
        // Only a reference, so the lists above must outlive the table.
        const Combos& villains;
        std::vector<Card> board;
    };
    const Case cases[] = {
        {"sampled before the flop", all, {}},
        {"sampled with uneven weights", uneven, cards("Td")},
        {"exact heads-up before the flop", kings, {}},
        {"exact on the flop", all, cards("Qh 7c 2d")},
        {"exact on the turn", uneven, cards("Qh 7c 2d 5s")},
        {"exact on the river", all, cards("Qh 7c 2d 5s 9h")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared by the warm-up and the counted run. The second run continues the sequence, so a
        // sampled case draws other cards than the first.
        Xoshiro256 generator(3);
        EquityResult result;
        const HandCombo hero = combo("AsAh");
        // The result's own list of per-combination figures is its one allocation.
        const long long count =
            allocationsOnceWarm([&] { result = EquityCalculator::equity(hero, c.villains, c.board, {}, generator); });
        EXPECT_EQ(count, 1);
        EXPECT_FALSE(result.perCombo.empty());
    }
}

TEST(EquityAllocation, AWarmRangeAgainstRangeRunAllocatesNothing)
{
    const Combos uneven = tenths();
    for (const auto& board : {std::vector<Card>{}, cards("Qh 7c 2d"), cards("Qh 7c 2d 5s 9h")}) {
        Xoshiro256 generator(5);
        EquityResult result;
        EXPECT_EQ(
            allocationsOnceWarm([&] { result = EquityCalculator::equityRvR(uneven, uneven, board, {}, generator); }),
            0);
        // Without this, a run that gave up early would also pass with no allocations.
        EXPECT_GT(result.equity, 0);
    }
}
