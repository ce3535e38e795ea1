#!/usr/bin/env bash
# Fuzzes every reader of outside input with libFuzzer, AddressSanitizer and UBSan.
# Needs clang 16 or newer with its runtime (Debian 12: apt-get install clang-16
# libclang-rt-16-dev; clang 14 cannot compile the engine); the normal build replays the
# corpus under tests/fuzz/corpus without them. CORVANE_FUZZ_CXX names another clang++.
#
#   bash scripts/fuzz.sh [seconds per target] [target ...]
#
# Builds into build-fuzz/ (CORVANE_FUZZ_JOBS compile jobs, 3 by default) and runs each
# target (all when none is named) for the given time, 60 s by default. The checked-in
# corpus is only read; new inputs go to build-fuzz/corpus/<target> and crashing ones to
# build-fuzz/findings/<target>/crash-*, to be checked in as reproducers once mended.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
    echo "The time per target must be a whole number of seconds, not \"$seconds\"; nothing was run." >&2
    exit 2
fi
cxx=${CORVANE_FUZZ_CXX:-}
if [[ -z $cxx ]]; then
    for candidate in clang++-19 clang++-18 clang++-17 clang++-16 clang++; do
        if command -v "$candidate" >/dev/null; then
            cxx=$candidate
            break
        fi
    done
fi
major=$("${cxx:-false}" -dumpversion 2>/dev/null | cut -d. -f1 || true)
if [[ -z $major || $major -lt 16 ]]; then
    echo "No clang++ of version 16 or newer was found, so nothing was fuzzed." \
        "Install clang-16 and libclang-rt-16-dev (or set CORVANE_FUZZ_CXX) and run this again." >&2
    exit 2
fi

cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    -DCORVANE_SANITIZE=ON -DCORVANE_FUZZ=ON -DCORVANE_NATIVE_ARCH=OFF \
    -DCORVANE_BUILD_APP=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${CORVANE_FUZZ_JOBS:-3}" --target CorvaneFuzzTargets

if [[ $# -eq 0 ]]; then
    set -- $(ls tests/fuzz/corpus)
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "$@"; do
    if [[ ! -x build-fuzz/tests/fuzz/$target ]]; then
        echo "There is no fuzz target \"$target\"; the others still run." >&2
        failed+=("$target")
        continue
    fi
    scratch=build-fuzz/corpus/$target findings=build-fuzz/findings/$target
    mkdir -p "$scratch" "$findings"
    echo "== $target for ${seconds}s"
    if ! build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -max_len=65536 -artifact_prefix="$findings/" -print_final_stats=1 \
        "$scratch" tests/fuzz/corpus/"$target"; then
        failed+=("$target")
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "These targets found a fault or did not run: ${failed[*]}. The inputs are under build-fuzz/findings/." >&2
    exit 1
fi
echo "No target found a fault."
