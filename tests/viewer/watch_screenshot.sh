#!/usr/bin/env bash
# Run by ctest: watch_screenshot.sh SHOOTER SHOOTER_TESTS FILTER
# Under a virtual display: takes the screenshot of the wave level after 900
# frames and lets the WatchScreenshot tests read it, and runs the window's
# other tests (WindowInput, WatchRun, WatchRecord, WindowInset): FILTER, the gtest filter
# CMakeLists.txt keeps out of CTest's own list. Skipped (exit 77) where
# xvfb-run is missing.
set -euo pipefail
shooter=$1 tests=$2 filter=$3
if ! command -v xvfb-run >/dev/null; then
    echo "skipped: xvfb-run is missing (Debian package xvfb)"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
screen=(-s "-screen 0 1280x720x24")
xvfb-run -a "${screen[@]}" "$shooter" watch --seed 7 --frames 900 --screenshot "$dir/out.png" \
    --store "$dir/store.db" --quiet >"$dir/summary.txt"
SHOOTER_SCREENSHOT="$dir/out.png" xvfb-run -a "${screen[@]}" "$tests" --gtest_filter="$filter"
