# Shared by the scripts of this folder. Sourcing it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD_PACKAGES=(g++ cmake ninja-build googletest openjdk-17-jdk-headless)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# How many jobs a build or a test run may start at once: VELK_JOBS, or else one per processor. On
# a machine shared with others, set it lower: `VELK_JOBS=6 scripts/test`. Every `cmake --build` and
# `ctest` that a script starts keeps to it.
VELK_JOBS=${VELK_JOBS:-$(nproc)}
[[ $VELK_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "VELK_JOBS must be a positive number" >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL=$VELK_JOBS CTEST_PARALLEL_LEVEL=$VELK_JOBS

say() { printf '\n== %s\n' "$*"; }

# Installs those of the named Debian packages that are missing. Needs root or sudo only then.
need_packages() {
    local package missing=() sudo=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
            missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    say "Installing ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}
