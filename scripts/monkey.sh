#!/usr/bin/env bash
# Builds the random-input run (build/, release) and sends it over the window on a throwaway
# library: scripts/monkey.sh [events, 3000 unless given] [seed, a new one unless given].
# A failing run prints its seed; giving it again sends the same input.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCORVANE_WARNINGS_AS_ERRORS=ON
fi
cmake --build build --target CorvaneMonkey
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec tests/fresh-home.sh build/tests/monkey/CorvaneMonkey "${1:-3000}" ${2:+"$2"}
