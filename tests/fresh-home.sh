#!/usr/bin/env bash
# Runs a test command with a new empty HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and
# XDG_RUNTIME_DIR, removed afterwards, and away from the desktop session it was started from: no
# session bus, so that no portal, screen reader or settings service of the user's answers a test
# (a test that needs a bus starts one of its own).
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache"
mkdir -m 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export TMPDIR="$root"
unset DBUS_SESSION_BUS_ADDRESS
"$@"
