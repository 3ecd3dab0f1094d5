# Shared by the scripts: package check, configure, build and install.
# shellcheck shell=bash
set -euo pipefail

VORLEX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# A login sets HOME; a shell entered by chroot, cron or env -i may lack it, so
# the passwd entry's home stands in, for the programs started from here too.
if [ -z "${HOME:-}" ]; then
    HOME=$(getent passwd "$(id -u)" | cut -d: -f6) || true
    export HOME
fi
: "${VORLEX_PREFIX:=$HOME/Applications/Vorlex}"
: "${VORLEX_JOBS:=$(nproc)}"
export VORLEX_PREFIX

vorlex_say() { printf '%s\n' "$*" >&2; }

# Installs the Debian packages of scripts/packages.txt that are missing.
vorlex_packages() {
    local missing=()
    while read -r package; do
        package=${package%%#*}
        package=${package//[[:space:]]/}
        [ -n "$package" ] || continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done <"$VORLEX_ROOT/scripts/packages.txt"
    [ ${#missing[@]} -eq 0 ] && return 0
    vorlex_say "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            vorlex_say "Missing packages, and no sudo to install them. As root, run:"
            vorlex_say "  apt-get install ${missing[*]}"
            exit 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# vorlex_build PRESET: configures once, then builds.
vorlex_build() {
    local preset=$1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    if [ ! -f "$VORLEX_ROOT/build/$preset/build.ninja" ]; then
        cmake --preset "$preset" -S "$VORLEX_ROOT" >/dev/null
    fi
    cmake --build "$VORLEX_ROOT/build/$preset" -j "$VORLEX_JOBS"
}

# vorlex_install PRESET: installs into $VORLEX_PREFIX and registers what needs it.
vorlex_install() {
    local preset=$1
    cmake --install "$VORLEX_ROOT/build/$preset" --prefix "$VORLEX_PREFIX" >/dev/null
    if [ -x "$VORLEX_PREFIX/VxSetup" ]; then
        "$VORLEX_PREFIX/VxSetup" install "$VORLEX_PREFIX"
    fi
}
