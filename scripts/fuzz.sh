#!/usr/bin/env bash
# Fuzzes every reader of outside input, the application's own included, with libFuzzer,
# AddressSanitizer, UBSan and assertions on. Needs clang 16 or newer with its runtime
# (`bash scripts/setup.sh --fuzz` installs it; clang 14 cannot compile the engine); the normal
# build replays the corpus under tests/fuzz/corpus without them. CORVANE_FUZZ_CXX names
# another clang++.
#
#   bash scripts/fuzz.sh [--build-only] [--cores N] [seconds per target] [target ...]
#
# Builds into build-fuzz/ (CORVANE_FUZZ_JOBS compile jobs, 3 by default) and runs each target
# (all when none is named) for the given time, 60 s by default, N targets side by side (1 by
# default; the runs are not pinned to cores, so the system places them), each with the input
# length its corpus needs. The checked-in corpus is only read;
# new inputs go to build-fuzz/corpus/<target>, each run's output to build-fuzz/logs/<target>.log,
# and the inputs of a finding to build-fuzz/findings/<target>/ as crash-*, leak-*, timeout-*
# or oom-*, to be checked in as reproducers once mended.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=false
cores=1
while [[ $# -gt 0 ]]; do
    case $1 in
    --build-only) build_only=true; shift ;;
    --cores) cores=${2:-}; shift 2 || shift ;;
    *) break ;;
    esac
done
if ! [[ $cores =~ ^[1-9][0-9]*$ ]]; then
    echo "The number of cores must be a whole number from 1, not \"$cores\"; nothing was run." >&2
    exit 2
fi
seconds=60
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
elif [[ $# -gt 0 && ! -d tests/fuzz/corpus/$1 ]]; then
    echo "The time per target must be a whole number of seconds, not \"$1\"; nothing was run." >&2
    exit 2
fi
if [[ $seconds -eq 0 ]]; then
    # libFuzzer takes a total time of 0 as no limit at all.
    echo "The time per target must be at least 1 second; nothing was run." >&2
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
        "Run bash scripts/setup.sh --fuzz (or set CORVANE_FUZZ_CXX) and run this again." >&2
    exit 2
fi

# No build type: the flags below are all, so NDEBUG stays unset and assertions hold.
cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O2 -g1 -fsanitize=fuzzer-no-link -fno-sanitize-recover=all" \
    -DCORVANE_SANITIZE=ON -DCORVANE_FUZZ=ON -DCORVANE_NATIVE_ARCH=OFF \
    -DCORVANE_BUILD_APP=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${CORVANE_FUZZ_JOBS:-3}" --target CorvaneFuzzTargets
if $build_only; then
    echo "The fuzz targets are built in build-fuzz/tests/fuzz/."
    exit 0
fi

if [[ $# -eq 0 ]]; then
    set -- $(ls tests/fuzz/corpus)
fi
# The longest input a target may make: its largest checked-in seed, read whole, or 64 KiB.
max_len() {
    local largest
    largest=$(find "tests/fuzz/corpus/$1" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -n 1)
    echo $(( ${largest:-0} > 65536 ? largest : 65536 ))
}
# Reports name functions and lines through llvm 16's symbolizer (scripts/setup.sh --fuzz).
if [[ -x /usr/lib/llvm-16/bin/llvm-symbolizer ]]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export QT_QPA_PLATFORM=offscreen
mkdir -p build-fuzz/logs
# Each run leaves its exit status beside its log, as runs side by side end in any order.
run() {
    local target=$1 scratch=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1 status=0
    mkdir -p "$scratch" "$findings"
    build-fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -max_len="$(max_len "$target")" -artifact_prefix="$findings/" -print_final_stats=1 \
        "$scratch" tests/fuzz/corpus/"$target" >"build-fuzz/logs/$target.log" 2>&1 || status=$?
    echo "$status" >"build-fuzz/logs/$target.status"
}

failed=()
ran=()
for target in "$@"; do
    if [[ ! -x build-fuzz/tests/fuzz/$target ]]; then
        echo "There is no fuzz target \"$target\"; the others still run." >&2
        failed+=("$target")
        continue
    fi
    while [[ $(jobs -rp | wc -l) -ge $cores ]]; do
        wait -n || true
    done
    echo "== $target for ${seconds}s"
    rm -f "build-fuzz/logs/$target.status"
    run "$target" &
    ran+=("$target")
done
wait
for target in "${ran[@]}"; do
    [[ $(cat "build-fuzz/logs/$target.status" 2>/dev/null) == 0 ]] || failed+=("$target")
done

printf '\n%-28s %12s %8s %8s\n' target executions coverage findings
for target in "${ran[@]}"; do
    log=build-fuzz/logs/$target.log
    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*$' || true)
    findings=$(find "build-fuzz/findings/$target" -type f | wc -l)
    printf '%-28s %12s %8s %8s\n' "$target" "${executions:-?}" "${coverage:-?}" "$findings"
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "These targets found a fault or did not run: ${failed[*]}." \
        "Their output is in build-fuzz/logs/, the inputs under build-fuzz/findings/." >&2
    exit 1
fi
echo "No target found a fault."
