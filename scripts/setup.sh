#!/usr/bin/env bash
# Installs from Debian's archive whatever the build and the tests need and is not yet there.
# Idempotent; run as root (or through sudo) on a fresh Debian machine. With --fuzz it adds
# what scripts/fuzz.sh needs: clang 16 with its sanitizer and libFuzzer runtimes, and llvm 16's
# symbolizer, so that sanitizer reports name functions and lines. It also points the clone's
# git blame at .git-blame-ignore-revs, so that blame looks through the formatting commits.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config lld clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev nlohmann-json3-dev libfmt-dev
    qt6-base-dev qt6-svg-dev
    fonts-lato fonts-dejavu-core fonts-symbola
    locales openssl
    xvfb xauth desktop-file-utils shared-mime-info
    qt6-wayland qt6-xdgdesktopportal-platformtheme weston
    dbus-daemon at-spi2-core python3-pyatspi
)
if [[ ${1:-} == --fuzz ]]; then
    packages+=(clang-16 libclang-rt-16-dev llvm-16)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# git blame fails on a missing ignore file, so the setting goes only into a clone without
# linked worktrees (they share its configuration, and an older branch has no such file).
root="$(cd "$(dirname "$0")/.." && pwd)"
if [[ -f $root/.git-blame-ignore-revs ]] && command -v git >/dev/null 2>&1 &&
    git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 &&
    [[ $(git -C "$root" worktree list --porcelain | grep -c '^worktree ') -eq 1 ]] &&
    ! git -C "$root" config blame.ignoreRevsFile >/dev/null; then
    git -C "$root" config blame.ignoreRevsFile .git-blame-ignore-revs ||
        echo "setup: git blame could not be pointed at .git-blame-ignore-revs" >&2
fi
