#!/usr/bin/env bash
# Builds and runs the start-up benchmarks (preset bench, the ordinary build), installing what they need first:
#   bench_startup  the program in fresh processes: process start to the first frame of ENTRADA against the same
#                  content in stock widgets (41 interleaved rounds, the median of the rounds' ratios and their spread),
#                  the first opening of each grade screen on a full file, and peak memory with all six grade screens
#                  open against a bare Qt window. Under the offscreen platform and, where xvfb-run is installed, under xcb
#                  on a virtual display.
#                  The memory with those screens open, by mapping, against empty windows of the same sizes and
#                  against a copy of the same windows and content in stock widgets; and with the results screen
#                  opened after them, against the same empty windows plus a stock table view of its size.
#   bench_screens  the same costs inside one process: the start screen, each grade screen, each picture.
#   bench_results_screen (two of its benchmarks)  a class's sheets to one PDF against the same sheets without
#                  pictures; the results screen's first showing (history not yet opened, evaluated pupils) against a
#                  stock table view of the same texts in the same fonts and column widths.
# Usage: scripts/bench.sh [BUILD_DIRECTORY] [OPTIONS FOR bench_startup...]
#   e.g. scripts/bench.sh build --program=/other/build/app/kevra1 --benchmark_filter=StartUp
# Without BUILD_DIRECTORY it builds where setup.sh does: build, or KEVRA1_BUILD_DIR.
set -euo pipefail
# From setup.sh: top, installPackages, build, buildDir and runTests.
source "$(dirname "$0")/setup.sh"
if (($#)) && [[ $1 != -* ]]; then
    export KEVRA1_BUILD_DIR=$1
    shift
fi
installPackages bench
build bench bench_startup bench_screens bench_results_screen
startup=$(buildDir bench)/bench/startup

echo "== Start-up, offscreen platform"
QT_QPA_PLATFORM=offscreen "$startup/bench_startup" "$@"
if command -v xvfb-run >/dev/null; then
    echo "== Start-up, xcb on Xvfb"
    xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$startup/bench_startup" "$@"
fi
echo "== Inside one process, offscreen platform"
QT_QPA_PLATFORM=offscreen "$startup/bench_screens"
echo "== A class's sheets to one PDF, offscreen platform"
QT_QPA_PLATFORM=offscreen "$(buildDir bench)/bench/results_screen/bench_results_screen" \
    --benchmark_filter=SheetsToOnePdfAgainstNoPictures
echo "== The results screen's first showing, offscreen platform"
QT_QPA_PLATFORM=offscreen "$(buildDir bench)/bench/results_screen/bench_results_screen" \
    --benchmark_filter=FirstShowingAgainstStockTable
