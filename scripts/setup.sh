#!/usr/bin/env bash
# Installs whatever the build needs that is missing, builds KEVRA1 with a preset of CMakePresets.json, then starts it
# ("run") or runs every test ("test").
#   scripts/setup.sh run     build (preset default) and start the program
#   scripts/setup.sh test    build with warnings as errors (preset ci) and run the whole test suite, then the
#                            reliability gates (scripts/reliability.sh)
#   scripts/setup.sh bench   build and run the start-up benchmarks (scripts/bench.sh)
# Each preset builds in the folder CMakePresets.json gives it (build, build-ci, ...). With KEVRA1_BUILD_DIR set they go
# there instead, the preset's folder name with "build" replaced: $KEVRA1_BUILD_DIR, $KEVRA1_BUILD_DIR-ci, ...
#
# bench.sh and reliability.sh source this file for the set-up they share: installPackages, build, runTests and
# buildDir.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages that configuring the project needs (the program and the tests and benchmarks it declares), and what the
# program loads when it runs: Qt's Spanish texts, the Wayland platform and the SQLite driver.
buildPackages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libcups2-dev libbenchmark-dev
                fonts-liberation qt6-gtk-platformtheme qt6-translations-l10n qt6-wayland libqt6sql6-sqlite
                libxlsxwriter-dev libfreexl-dev libzip-dev libsodium-dev libsqlite3-dev)
# Packages that only running the tests, the reliability gates and the benchmarks needs.
testPackages=(xvfb xauth antiword cups poppler-utils
               clang libclang-rt-14-dev clang-format
               desktop-file-utils appstream dpkg-dev file python3-openpyxl sqlite3 locales)
# The teachers' locales the tests run numbers through: the decimal comma of Spain and Argentina, the point of Mexico.
testLocales=(es_ES es_MX es_AR)

# installPackages run|test|bench: installs what that mode needs and is missing.
installPackages() {
    local wanted=("${buildPackages[@]}")
    [ "$1" = run ] || wanted+=("${testPackages[@]}")
    installMissing "${wanted[@]}"
}

# installMissing PACKAGE...: installs those of the Debian packages that are not installed yet.
installMissing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Instalando: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# generateLocales: makes those of testLocales (UTF-8) that the system does not have yet.
generateLocales() {
    local l sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    for l in "${testLocales[@]}"; do
        locale -a | grep -qix "$l.utf-\?8" || "${sudo[@]}" localedef -i "$l" -f UTF-8 "$l.UTF-8"
    done
}

# buildDir PRESET: the folder that PRESET builds in, as CMakePresets.json names it, moved by KEVRA1_BUILD_DIR.
buildDir() {
    local dir name
    dir=$(cmake -DPRESET="$1" -P "$top/scripts/preset-folder.cmake")
    if [ -z "${KEVRA1_BUILD_DIR:-}" ]; then
        echo "$dir"
        return
    fi
    name=$(basename "$dir")
    echo "$(realpath -m "$KEVRA1_BUILD_DIR")${name#build}"
}

# build PRESET [TARGET...]: configures with PRESET and builds the TARGETs, or everything.
build() {
    local preset=$1 dir targets=()
    shift
    dir=$(buildDir "$preset")
    if (($#)); then targets=(--target "$@"); fi
    cmake -S "$top" --preset "$preset" -B "$dir"
    cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

# runTests PRESET: runs the test suite of PRESET's build. The build folder carries what its tests need (the offscreen
# platform, what a sanitized build leaves out), so this runs as the test preset does, in whichever folder. (CTest 3.25
# runs a test preset in the preset's own folder whenever that exists, whatever --test-dir says.)
runTests() {
    ctest --test-dir "$(buildDir "$1")" --output-on-failure --no-tests=error -j "$(nproc)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case ${1:-run} in
        run)
            installPackages run
            build default kevra1
            # The grade files live in the working directory: start where the user stands.
            exec "$(buildDir default)/app/kevra1"
            ;;
        test)
            installPackages test
            generateLocales
            if [ -n "${KEVRA1_BUILD_DIR:-}" ]; then
                build ci
                runTests ci
            else
                # Configure, build and test as the workflow preset ci says, in its own folder.
                (cd "$top" && cmake --workflow --preset ci)
            fi
            # Then fuzzing, and the whole suite again under the address and undefined-behaviour sanitizers.
            exec "$top/scripts/reliability.sh"
            ;;
        bench) exec "$top/scripts/bench.sh" ;;
        *)
            echo "usage: $0 run|test|bench" >&2
            exit 2
            ;;
    esac
fi
