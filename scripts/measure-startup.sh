#!/usr/bin/env bash
# Measures how long Corvane takes from exec to its first painted main window on a library of
# 10,000 spots, under Xvfb. The library is made once with tools/BenchLibraryGenerator into
# build/bench-library.store. Each run prints the program's own "[P9] launch <ms>ms" line (the
# window's first frame) and "[P9] library <ms>ms" (its spots read in).
#
#     bash scripts/measure-startup.sh [runs] [override|own]
#
# "override" (the default) opens the library through CORVANE_STORE_URL, as a throwaway run
# does; "own" copies it to the program's own place in a fresh home, so the inspection and the
# launch backup run too.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
mode=${2:-override}
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target Corvane BenchLibraryGenerator
library=$PWD/build/bench-library.store
[ -f "$library" ] || build/tools/BenchLibraryGenerator "$library"

root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-startup.XXXXXX")
trap 'rm -rf "$root"' EXIT

run_once() {
    local home=$root/run
    rm -rf "$home"
    mkdir -p "$home/home" "$home/config" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    local store=$library
    if [ "$mode" = own ]; then
        mkdir -p "$home/data/Corvane"
        cp "$library" "$home/data/Corvane/Corvane.store"
        store=
    fi
    # What this script wrote is on the disk before the program starts, as a user's library is:
    # its writeback would otherwise throttle the launch backup's writes.
    sync
    env HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime \
        CORVANE_DEFAULTS_SUITE=startup-measure CORVANE_P9_MEASURE=1 QT_QPA_PLATFORM=xcb \
        ${store:+CORVANE_STORE_URL=$store} \
        xvfb-run -a -s "-screen 0 1440x960x24" bash -c '
            build/Corvane/corvane 2>"$0" & pid=$!
            for _ in $(seq 200); do [ "$(grep -c "\[P9\] \(launch\|library\) " "$0")" -ge 2 ] && break; sleep 0.05; done
            kill -TERM $pid; wait $pid
            grep -o "\[P9\] \(launch\|library\) .*" "$0"' "$home/log"
}

for _ in $(seq "$runs"); do
    run_once
done
