#!/usr/bin/env bash
# Fails when code in src/ includes a header from a folder above its own.
# The order, bottom first; a folder may include its own headers and those of
# the folders before it. A folder missing from the order fails too.
# Usage: check_layers.sh [ROOT] (default: this checkout).
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

layers=(engine game host combat player weapons flow enemies vehicles world viewer app)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
for dir in src/*/; do
    folder=$(basename "$dir")
    if [[ -z ${rank[$folder]+x} ]]; then
        echo "src/$folder: not in the layer order of scripts/check_layers.sh"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
        [[ -n ${rank[$used]+x} ]] || continue
        if ((rank[$used] > rank[$folder])); then
            echo "$file:$line: $folder includes $used, which lies above it"
            status=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" || true)
done
((status == 0)) && echo "layers: every include points down (${layers[*]})"
exit $status
