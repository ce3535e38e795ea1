#!/usr/bin/env bash
# Installs what is missing, builds Corvane into build/ and starts it. Run as root (or through
# sudo for the installs) on a fresh Debian machine, from a desktop session. The environment
# passes through, so a throwaway run is
#
#     CORVANE_STORE_URL=/tmp/try/Try.store CORVANE_DEFAULTS_SUITE=try bash scripts/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja
cmake --build build --target Corvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Corvane is built (build/Corvane/corvane) but there is no display to show it on:" \
        "start it from a desktop session, or run it under Xvfb with xvfb-run build/Corvane/corvane." >&2
    exit 1
fi
exec build/Corvane/corvane
