#!/usr/bin/env bash
# Writes a small tree whose documents hold links of every allowed kind beside one of each
# forbidden kind (a missing heading among them), runs the link check on it and expects
# exactly the forbidden ones.
#
#   bash DocumentLinksFixture.sh <CheckDocumentLinks.sh> <scratch folder>
set -uo pipefail

check=$1 work=$2
rm -rf "$work"
mkdir -p "$work/docs" "$work/tests/fuzz" "$work/build/x"
printf '# Architecture\n\n## Layout\n\n## Build, tests and tools\n' >"$work/docs/architecture.md"
touch "$work/tests/fuzz/Target.cpp"
cat >"$work/README.md" <<'TEXT'
# Sample

Allowed: [the plan](docs/architecture.md), [a section](docs/architecture.md#layout), [a folder](tests/fuzz/),
[here](#sample), [titled](docs/architecture.md "the plan"); and a reference:

[plan]: docs/architecture.md

Forbidden: [gone](docs/gone.md), [beside](../elsewhere/notes.md), [web](https://example.org/),
[absolute](/etc/hostname), [lost](#nowhere).
TEXT
cat >"$work/tests/fuzz/README.md" <<'TEXT'
Up and back: [the front](../../README.md#sample), [a target](Target.cpp), [a heading](../../docs/architecture.md#build-tests-and-tools), [none](../../docs/architecture.md#stack); [outside]: ../../../elsewhere.md
[outside]: ../../../elsewhere.md
TEXT
# Build folders are not the repository's documents.
echo '[x](nowhere.md)' >"$work/build/x/README.md"

output=$(bash "$check" "$work" 2>&1)
status=$?
expected="README.md:8: docs/gone.md: no such file in the repository
README.md:8: ../elsewhere/notes.md: leads outside the repository
README.md:8: https://example.org/: leads outside the repository
README.md:9: /etc/hostname: an absolute path; name the file by its path from README.md
README.md:9: #nowhere: no such heading in README.md
tests/fuzz/README.md:1: ../../docs/architecture.md#stack: no such heading in docs/architecture.md
tests/fuzz/README.md:2: ../../../elsewhere.md: leads outside the repository
7 of 16 links in 3 Markdown files lead outside the repository or to nothing"
if [[ $status -ne 1 || $output != "$expected" ]]; then
    echo "FAILED: the link check answered (status $status)"
    echo "$output"
    echo "instead of (status 1)"
    echo "$expected"
    exit 1
fi
echo "document links: the check finds exactly the planted faults"
