#!/usr/bin/env bash
# Counts the instructions of fixed pieces of work under callgrind (instruction
# counts do not move with the machine's noise as times do) and fails when one
# grows more than the margin over its baseline.
#
#   scripts/instruction_budget.sh PROBE BASELINE [--planted-slowdown]
#   scripts/instruction_budget.sh PROBE BASELINE --update   # rewrites the baseline
#
# PROBE is the built instruction_probe; BASELINE holds "<work> <instructions>"
# lines (bench/instruction_baseline.txt). Update it on purpose, and say why in
# the commit that does.
set -euo pipefail

readonly MARGIN_PERCENT=2
# The pieces of work: a whole wave level (seed 7), and 20 frames of 300 zombies round the player.
readonly WORKS=(wave horde)

probe=$1 baseline=$2 mode=${3:-}
command -v valgrind > /dev/null || { echo "instruction budget: valgrind is not installed" >&2; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

count() {  # work -> instructions collected between the probe's start and stop
    local work=$1 args
    case $work in
        wave) args=(wave "$scratch/store.db") ;;
        horde) args=(horde 300 20) ;;
    esac
    [[ $mode == --planted-slowdown ]] && args+=(--planted-slowdown)
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$scratch/$work.out" \
        "$probe" "${args[@]}" > "$scratch/$work.log" 2>&1 ||
        { echo "instruction budget: the $work probe failed:" >&2; cat "$scratch/$work.log" >&2; return 1; }
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/$work.log" > "$scratch/$work.count"
}

pids=()
for work in "${WORKS[@]}"; do count "$work" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid"; done

if [[ $mode == --update ]]; then
    {
        echo "# Instructions of the fixed pieces of work scripts/instruction_budget.sh counts."
        echo "# Updated on purpose only; the commit says why."
        for work in "${WORKS[@]}"; do echo "$work $(cat "$scratch/$work.count")"; done
    } > "$baseline"
    cat "$baseline"
    exit 0
fi

status=0
for work in "${WORKS[@]}"; do
    now=$(cat "$scratch/$work.count")
    was=$(awk -v w="$work" '$1 == w { print $2 }' "$baseline")
    [[ -n $now && -n $was ]] || { echo "instruction budget: no count for $work" >&2; exit 1; }
    percent=$(awk -v n="$now" -v b="$was" 'BEGIN { printf "%+.2f", (n - b) * 100 / b }')
    if awk -v n="$now" -v b="$was" -v m="$MARGIN_PERCENT" 'BEGIN { exit !(n > b * (1 + m / 100)) }'; then
        verdict="OVER (margin ${MARGIN_PERCENT} %)"
        status=1
    else
        verdict=ok
    fi
    echo "instructions $work: $now against $was ($percent %) $verdict"
done
exit $status
