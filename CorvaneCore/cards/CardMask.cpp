#include "CorvaneCore/cards/CardMask.h"

namespace corvane {

#ifndef CORVANE_FAST_PDEP
DepositMethod depositMethod() noexcept
{
#if defined(__x86_64__)
    // AMD's first two Zen generations run pdep as microcode, slower than the search.
    static const DepositMethod method =
        __builtin_cpu_supports("bmi2") && !__builtin_cpu_is("znver1") && !__builtin_cpu_is("znver2")
            ? DepositMethod::instruction
            : DepositMethod::search;
    return method;
#else
    return DepositMethod::search;
#endif
}
#endif

} // namespace corvane
