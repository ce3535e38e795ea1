#!/usr/bin/env bash
# Developer check, not part of CI: builds a clean clone of the current commit with warnings as
# errors once per target processor level and runs every test, so that a green run does not
# depend on the processor that built it. Levels this processor cannot run are skipped.
#
#   bash scripts/check-arch.sh [level...]    default: x86-64-v2 x86-64-v3 x86-64-v4 native
#
# The levels build one after another with CORVANE_JOBS parallel jobs (default 4); each level's
# log stays in build-check-arch/<level>.log, the clone and its build folders are removed.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
jobs=${CORVANE_JOBS:-4}
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(x86-64-v2 x86-64-v3 x86-64-v4 native)

if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    echo "note: uncommitted changes are not checked; this checks commit $commit"
fi

logs="$repo/build-check-arch"
mkdir -p "$logs"
work=$(mktemp -d "${TMPDIR:-/tmp}/corvane-check-arch.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-checkout "$repo" "$work/src"
git -C "$work/src" checkout --quiet --detach "$commit"

# glibc's loader lists the x86-64 levels this processor supports.
loader=/lib64/ld-linux-x86-64.so.2
runnable() {
    [ "$1" = native ] || [ ! -x "$loader" ] || "$loader" --help | grep -q "^ *$1 (supported"
}

cpu() { grep -m1 "^$1" /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'; }
echo "checking $commit on $(cpu 'model name'), family $(cpu 'cpu family') model $(cpu 'model\s')"
failed=0
summary=()
for level in "${levels[@]}"; do
    log="$logs/$level.log"
    if ! runnable "$level"; then
        summary+=("$level: skipped, this processor cannot run it")
        continue
    fi
    echo "== $level (log: $log)"
    build="$work/build-$level"
    start=$SECONDS
    if { cmake -S "$work/src" -B "$build" -G Ninja -DCORVANE_WARNINGS_AS_ERRORS=ON -DCORVANE_ARCH="$level" &&
         cmake --build "$build" -j "$jobs" &&
         ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600; } >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        failed=1
    fi
    warnings=$(grep -c 'warning: ' "$log" || true)
    summary+=("$level: $result in $((SECONDS - start)) s, $warnings compiler warnings")
    rm -rf "$build"
done

printf '%s\n' "${summary[@]}"
exit "$failed"
