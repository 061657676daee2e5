#!/usr/bin/env bash
# Installs whatever the build needs that is missing, builds KEVRA1, then starts it
# ("run") or runs every test ("test").
#   scripts/setup.sh run     build and start the program
#   scripts/setup.sh test    build and run the whole test suite, then the reliability gates
#   scripts/setup.sh bench   build and run the start-up benchmarks (scripts/bench.sh)
set -euo pipefail
mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KEVRA1_BUILD_DIR:-$top/build}

# Packages needed to build and run the program.
packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev libicu-dev libcups2-dev fonts-liberation
          qt6-gtk-platformtheme)
# Packages needed only by the tests and benchmarks.
test_packages=(libbenchmark-dev xvfb xauth antiword cups poppler-utils
               clang libclang-rt-14-dev
               desktop-file-utils appstream dpkg-dev file)

case $mode in
    run) wanted=("${packages[@]}") ;;
    test | bench) wanted=("${packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Instalando: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
if [ "$mode" = test ]; then
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEVRA1_TESTS=ON -DKEVRA1_BENCH=ON
    cmake --build "$build" -j "$jobs"
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
    # Then fuzzing, and the whole suite again under the address and undefined-behaviour sanitizers.
    "$top/scripts/reliability.sh" "$build"
elif [ "$mode" = bench ]; then
    exec "$top/scripts/bench.sh" "$build"
else
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j "$jobs" --target kevra1
    # The grade files live in the working directory: start where the user stands.
    exec "$build/app/kevra1"
fi
