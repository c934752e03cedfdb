#!/usr/bin/env bash
# Makes every picture in docs/ anew from the program as it is, each the last
# frame of `shooter watch --screenshot` on a fresh store under a virtual
# display, or a batch's chart:
#
#   scripts/pictures.sh [LEVEL[:FRAMES]...]   (default: 0:1100 3:700 6:1200)
#
#   docs/watch-menu.png          the main menu of the first start
#   docs/watch-wave.png          the wave level mid-fight, the gun in hand
#   docs/watch-cards.png         the wave level's first card selection
#   docs/watch-level-N.png       campaign level N, for each LEVEL, its last
#                                frame FRAMES (default 1200, 20 s in)
#   docs/heatmap-*.png           where enemies died, level 0 and the wave level
#   docs/sweep-grid.png          completion over the rifle's damage and clip
#
# A campaign level past 0 is opened in the fresh store first ("LevelUnlocked"),
# as playing the levels before it would. Builds the program when it is not
# built; SHOOTER names another build of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The town (0) and the bridge (6) in the fight, the valley (3) as the
# car drives into it.
(($# == 0)) && set -- 0:1100 3:700 6:1200
levels=("$@")
for level in "${levels[@]}"; do
    if ! [[ "$level" =~ ^[0-8](:[1-9][0-9]*)?$ ]]; then
        echo "scripts/pictures.sh: '$level' is not a campaign level (0 to 8), with :FRAMES or without" >&2
        exit 2
    fi
done
command -v xvfb-run >/dev/null || { echo "scripts/pictures.sh: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }
command -v sqlite3 >/dev/null || { echo "scripts/pictures.sh: sqlite3 is missing (Debian package sqlite3)" >&2; exit 1; }

shooter=${SHOOTER:-build/default/shooter}
if [[ -z "${SHOOTER:-}" && ! -x "$shooter" ]]; then scripts/build.sh; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# picture NAME OPTION...: one watched run on its own fresh store.
picture() {
    local name=$1
    shift
    local store="$work/$name.db"
    if ((open > 0)); then open_levels "$store" "$open"; fi
    xvfb-run -a -s "-screen 0 1280x720x24" "$shooter" watch --store "$store" --quiet \
        --screenshot "docs/$name.png" "$@" >"$work/$name.txt"
    echo "docs/$name.png"
}

# The store opened up to level $2, as completing the levels before it leaves it.
open_levels() {
    "$shooter" play --store "$1" --seconds 0.1 --quiet >/dev/null
    sqlite3 "$1" "INSERT OR REPLACE INTO entries (key, value) VALUES ('LevelUnlocked', $2)"
}

open=0
picture watch-menu --seed 7 --frames 20
picture watch-wave --level 9 --seed 7 --frames 1500
picture watch-cards --level 9 --seed 7 --frames 330
for choice in "${levels[@]}"; do
    level=${choice%%:*}
    frames=1200
    [[ $choice == *:* ]] && frames=${choice#*:}
    open=$level
    picture "watch-level-$level" --level "$level" --seed 1 --frames "$frames"
done

# The tuning pictures, drawn by the program's batches (no window).
"$shooter" batch --level 0 --runs 100 --heatmap docs/heatmap-level0-kills.png --heatmap-of kills >/dev/null &&
    echo docs/heatmap-level0-kills.png
"$shooter" batch --runs 100 --heatmap docs/heatmap-wave-kills.png --heatmap-of kills >/dev/null &&
    echo docs/heatmap-wave-kills.png
"$shooter" sweep --runs 10 --seconds 200 --set weapons/rifle:ScriptWeapon.damage=4..12/5 \
    --set weapons/rifle:ScriptWeapon.bulletsPerClip=10,20,30 --chart docs/sweep-grid.png >/dev/null &&
    echo docs/sweep-grid.png
