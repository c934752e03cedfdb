#!/usr/bin/env bash
# Run by ctest: watch_reload.sh SHOOTER CONTENT_DIR
# Under a virtual display: plays `watch --reload` on a copy of the content,
# (6 s of frames at their real time) saves a change while the window runs (the scene reloads) and then a broken
# file (the scene plays on and the error is said). Skipped (exit 77) where
# xvfb-run is missing.
set -euo pipefail
shooter=$1 content=$2
if ! command -v xvfb-run >/dev/null; then
    echo "skipped: xvfb-run is missing (Debian package xvfb)"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$content" "$dir/content"
gun="$dir/content/templates/weapons/carbine.json"
# Waits up to 20 s for a line matching $2 in file $1.
wait_for() {
    for _ in $(seq 200); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "no line '$2' in $1:" >&2
    cat "$1" >&2
    return 1
}
xvfb-run -a -s "-screen 0 1280x720x24" "$shooter" watch --seed 7 --frames 360 --reload \
    --content "$dir/content" --store "$dir/store.db" >"$dir/out.txt" 2>"$dir/err.txt" &
pid=$!
# The game has started once the menu has written its first-start values.
for _ in $(seq 200); do
    [[ -s "$dir/store.db" ]] && break
    sleep 0.1
done
sed -i 's/"bulletsPerClip": 24/"bulletsPerClip": 25/' "$gun"
wait_for "$dir/err.txt" "shooter watch: reloaded the content; the scene starts again"
sed -i 's/"bulletsPerClip": 25/"bulletsPerClip": -1/' "$gun"
wait_for "$dir/err.txt" "bulletsPerClip: out of range"
wait_for "$dir/err.txt" "shooter watch: the content did not load; the scene plays on as it was"
# 360 frames at their real time: the run ends by itself, 6 s after it began.
wait "$pid"
echo "reloaded on a save, played on past a broken one"
