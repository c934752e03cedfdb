#!/usr/bin/env bash
# The README's recipe for more than one machine, on this one: the shards of
# a batch, of a sweep and of a tune run through GNU parallel, several at
# once, and their merged reports equal the whole batch's, the whole sweep's
# and the whole tune's (each shard of a tune prints it).
#   parallel_shards.sh PROGRAM
set -euo pipefail
program=$1
command -v parallel >/dev/null || { echo "GNU parallel is missing: run scripts/setup.sh" >&2; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/parallel_shards-XXXXXX")
trap 'rm -rf "$dir"' EXIT

parallel --will-cite --halt now,fail=1 -j 3 \
    "$program" batch --runs 12 --jobs 2 --shard {}/4 --csv "$dir/shard-{}.csv" ::: 1 2 3 4
"$program" batch merge "$dir"/shard-*.csv > "$dir/merged.txt"
"$program" batch --runs 12 > "$dir/whole.txt"
diff "$dir/whole.txt" "$dir/merged.txt"

sweep=(--runs 6 --seconds 60 --set weapons/rifle:ScriptWeapon.damage=10,20,30)
parallel --will-cite --halt now,fail=1 -j 3 \
    "$program" sweep "${sweep[@]}" --jobs 2 --shard {}/3 --rows "$dir/sweep" ::: 1 2 3
"$program" sweep merge "$dir"/sweep/*.csv > "$dir/sweep-merged.txt"
"$program" sweep "${sweep[@]}" > "$dir/sweep-whole.txt"
diff "$dir/sweep-whole.txt" "$dir/sweep-merged.txt"
tune=(--runs 6 --set weapons/rifle:ScriptWeapon.damage=10..25 --target time=120 --tolerance 6)
parallel --will-cite --halt now,fail=1 -j 3 \
    "$program" tune "${tune[@]}" --jobs 2 --shard {}/3 --rows "$dir/tune" '>' "$dir/tune-{}.txt" ::: 1 2 3
"$program" tune "${tune[@]}" > "$dir/tune-whole.txt"
for k in 1 2 3; do diff "$dir/tune-whole.txt" "$dir/tune-$k.txt"; done
echo "the shards run through parallel merge to the whole batch, the whole sweep and the whole tune"
