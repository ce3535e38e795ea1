#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors, and runs every test.
# Then builds the engine and store suites, the fuzz corpus replays and the short random-input run
# over the application once more in Debug with AddressSanitizer, UBSan and libstdc++ assertions
# (build-sanitize/) and runs them, so every assert and bounds check runs; the evaluator's sweeps
# over millions of hands, many times slower there, and the application's own suite run only in
# the first pass, and the benchmarks and developer tools are built only in the first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The build settings that name web services and the analytics token stay empty: no test run
# talks to the network or reports usage.
empty_services=(-DCORVANE_SITE_URL= -DCORVANE_ANALYTICS_URL= -DCORVANE_ANALYTICS_TOKEN= -DCORVANE_EDITION=)
# No test reads line tables, and the first pass compiles a tenth faster without them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_WARNINGS_AS_ERRORS=ON "${empty_services[@]}"
cmake --build build
# Many tests spend much of their time waiting on timers and child processes, so twice as many run
# as there are processors.
test_jobs=$(( $(nproc) * 2 ))
ctest --test-dir build --output-on-failure -j "$test_jobs" --timeout 600

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON \
    -DCORVANE_WARNINGS_AS_ERRORS=ON -DCORVANE_BUILD_APP_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF \
    -DCORVANE_BUILD_TOOLS=OFF "${empty_services[@]}"
cmake --build build-sanitize
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j "$test_jobs" --timeout 600 -E '^HandEvaluatorExhaustive$'
