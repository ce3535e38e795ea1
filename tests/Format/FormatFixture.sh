#!/usr/bin/env bash
# The format check on a copy of its sample: the formatted copy passes; with its first two
# includes swapped the check fails, naming the file and the command that mends it; that
# command gives back the formatted file.
#
#   bash FormatFixture.sh <scripts/format.sh> <formatted sample> <scratch folder>
set -uo pipefail

format=$1 sample=$2 work=$3
command -v clang-format-14 >/dev/null 2>&1 || { echo "clang-format-14 is not installed"; exit 77; }

rm -rf "$work"
mkdir -p "$work"
good=$work/Formatted.cpp
bad=$work/Swapped.cpp
cp "$sample" "$good"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The copy with its first two include lines swapped, the rest as it was.
awk '/^#include/ && n < 2 { held[n++] = $0; if (n == 2) { print held[1]; print held[0] } next } { print }' \
    "$sample" >"$bad"
[[ $(grep -c '^#include' "$bad") -ge 2 ]] && ! cmp -s "$good" "$bad" ||
    fail "the sample has no two includes to swap"

output=$(bash "$format" --check "$good" 2>&1)
status=$?
[[ $status -eq 0 ]] || fail "the formatted sample was refused (status $status): $output"

output=$(bash "$format" --check "$bad" "$good" 2>&1)
status=$?
[[ $status -eq 1 ]] || fail "the swapped includes passed the check (status $status): $output"
grep -qxF "  $bad" <<<"$output" || fail "the failure does not name $bad: $output"
grep -qxF "  $good" <<<"$output" && fail "the failure names the formatted file too: $output"
printf -v mend 'bash scripts/format.sh %q' "$bad"
grep -qxF "Format them with: $mend" <<<"$output" || fail "the failure gives no command to mend it: $output"
cmp -s "$good" "$sample" || fail "the check changed the file it checked"

bash "$format" "$bad" || fail "formatting the swapped copy failed"
cmp -s "$bad" "$sample" || fail "formatting the swapped copy did not give back the sample: $(diff "$sample" "$bad")"

[[ $failures -eq 0 ]] && echo "format check: refuses swapped includes, passes the formatted file"
exit $((failures > 0))
