#!/usr/bin/env bash
# The reliability gates that "setup.sh test" runs after the ordinary test suite, each in a build directory of its
# own beside the ordinary one:
#   BUILD-fuzz      every libFuzzer target of fuzz/ for a bounded time (clang, with AddressSanitizer and
#                   UndefinedBehaviorSanitizer); a crash, a sanitizer report or a broken property fails.
#   BUILD-sanitize  the whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer; any
#                   report fails the test that met it.
# Usage: scripts/reliability.sh BUILD   (KEVRA1_FUZZ_SECONDS sets the time per target, 60 by default)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: $0 BUILD_DIRECTORY}
jobs=$(nproc)
seconds=${KEVRA1_FUZZ_SECONDS:-60}

echo "== Fuzzing: each target for ${seconds} s"
cmake -S "$top" -B "$build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKEVRA1_GUI=OFF -DKEVRA1_TESTS=OFF -DKEVRA1_FUZZ=ON -DKEVRA1_SANITIZE=ON
cmake --build "$build-fuzz" -j "$jobs"
# A grade file holds 11,550 bytes and may have more past its last record.
declare -A max_len=([grade_file]=16384 [number_text]=4096 [evaluar]=4096)
for target in grade_file number_text evaluar; do
    run="$build-fuzz/runs/$target"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    # What the run finds new goes to its own folder; the committed seeds are only read.
    if ! "$build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" "$top/fuzz/corpus/$target" >"$run/log" 2>&1; then
        tail -n 60 "$run/log"
        echo "fuzz_$target found a fault; the input is in $run/ (crash-*, leak-*, timeout-*)." >&2
        echo "Mend the fault, then keep the input in fuzz/corpus/$target/ as a regression case." >&2
        exit 1
    fi
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
    echo "fuzz_$target: ${executions} executions in ${seconds} s, no finding"
done

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$top" -B "$build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEVRA1_TESTS=ON -DKEVRA1_BENCH=OFF \
    -DKEVRA1_SANITIZE=ON
cmake --build "$build-sanitize" -j "$jobs"
cd "$build-sanitize"
# All but the check of the Debian package's dependencies: sanitized binaries need the sanitizer runtimes, which no
# package of the program depends on. The ordinary run checks the real package.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" -E '^packaging_package$'
