#!/usr/bin/env bash
# The reliability gates that "setup.sh test" runs after the ordinary test suite, each in a build folder of its own
# (CMakePresets.json):
#   fuzz       every libFuzzer target of fuzz/ for a bounded time (clang, with AddressSanitizer and
#              UndefinedBehaviorSanitizer), in build-fuzz; a crash, a sanitizer report or a broken property fails.
#   sanitize   the whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer, in
#              build-sanitize; any report fails the test that met it.
# Usage: scripts/reliability.sh [BUILD]   (the folders go beside BUILD, as BUILD-fuzz and BUILD-sanitize, when it or
# KEVRA1_BUILD_DIR is given; KEVRA1_FUZZ_SECONDS sets the time per target, 60 by default)
set -euo pipefail
# From setup.sh: top, installPackages, build, buildDir and runTests.
source "$(dirname "$0")/setup.sh"
if (($#)); then export KEVRA1_BUILD_DIR=$1; fi
seconds=${KEVRA1_FUZZ_SECONDS:-60}
installPackages test

echo "== Fuzzing: each target for ${seconds} s"
build fuzz
fuzz=$(buildDir fuzz)
# The targets as fuzz/CMakeLists.txt declares them, one a line: name, longest input, binary, committed corpus.
mapfile -t targets <"$fuzz/fuzz/fuzz_targets.txt"
if ((${#targets[@]} == 0)); then
    echo "no fuzz target in $fuzz/fuzz/fuzz_targets.txt" >&2
    exit 1
fi
# The targets run side by side, each on its own for the whole time: on a machine of two cores three targets take one
# minute rather than three.
fuzzOne() {
    local target=$1 maxLen=$2 binary=$3 corpus=$4 run="$fuzz/runs/$1"
    rm -rf "$run"
    mkdir -p "$run/corpus"
    # What the run finds new goes to its own folder; the committed seeds are only read.
    if ! "$binary" -max_total_time="$seconds" -max_len="$maxLen" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" "$corpus" >"$run/log" 2>&1; then
        tail -n 60 "$run/log"
        echo "fuzz_$target found a fault; the input is in $run/ (crash-*, leak-*, timeout-*)." >&2
        echo "Mend the fault, then keep the input in fuzz/corpus/$target/ as a regression case." >&2
        return 1
    fi
    local executions
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
    echo "fuzz_$target: ${executions} executions in ${seconds} s, no finding"
}
runs=()
for line in "${targets[@]}"; do
    IFS=$'\t' read -r target maxLen binary corpus <<<"$line"
    fuzzOne "$target" "$maxLen" "$binary" "$corpus" &
    runs+=($!)
done
failed=0
for run in "${runs[@]}"; do
    wait "$run" || failed=1
done
((failed == 0)) || exit 1

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
build sanitize
runTests sanitize
