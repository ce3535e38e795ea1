#pragma once

namespace corvane::test {

// Whether assert() is compiled in: the death tests of preconditions skip in release builds,
// where the same calls would be undefined behaviour rather than an abort.
#ifdef NDEBUG
inline constexpr bool ASSERTS_ON = false;
#else
inline constexpr bool ASSERTS_ON = true;
#endif

// What glibc's assert prints before it aborts.
inline constexpr const char* ASSERT_FAILED = "Assertion .* failed";

} // namespace corvane::test
