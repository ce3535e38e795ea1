#!/usr/bin/env bash
# Runs a test command with a new empty HOME, XDG_CONFIG_HOME and XDG_DATA_HOME, removed afterwards.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX") || exit 1
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
export TMPDIR="$root"
"$@"
