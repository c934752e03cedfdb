#!/usr/bin/env bash
# Fails when code in src/ includes a header from a folder above its own.
# The order, bottom first; a folder may include its own headers and those of
# the folders before it. The engine's rooms (src/engine/<room>/) are folders
# of their own, below the game's. A folder missing from the order fails too.
# Usage: check_layers.sh [ROOT] (default: this checkout).
set -euo pipefail
cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}"

layers=(engine/core engine/scene engine/physics engine/navigation engine/ui engine/media engine/content
        game host combat player weapons flow enemies vehicles world viewer app)

declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

shopt -s nullglob
status=0
for file in src/engine/*.h src/engine/*.cpp; do
    echo "$file: the engine's code lives in its rooms (src/engine/<room>/)"
    status=1
done
for dir in src/engine/*/ src/*/; do
    folder=${dir#src/}
    folder=${folder%/}
    [[ $folder == engine ]] && continue
    if [[ -z ${rank[$folder]+x} ]]; then
        echo "src/$folder: not in the layer order of scripts/check_layers.sh"
        status=1
        continue
    fi
    while IFS=: read -r file line text; do
        used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine\/[^/"]+|[^/"]+)\/.*/\1/' <<<"$text")
        [[ -n ${rank[$used]+x} ]] || continue
        if ((rank[$used] > rank[$folder])); then
            echo "$file:$line: $folder includes $used, which lies above it"
            status=1
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir"*.h "$dir"*.cpp /dev/null || true)
done
((status == 0)) && echo "layers: every include points down (${layers[*]})"
exit $status
