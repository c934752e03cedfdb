#!/usr/bin/env bash
# Writes docs/component-index.md: every component class a content file can
# name, with the header that declares it. Several classes live beside the
# object they sit on rather than in their subsystem, so the folder alone
# does not tell a newcomer where to look.
# Usage: component_index.sh [--check]  (--check: fail if the file is stale)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

index=docs/component-index.md

write_index() {
    echo "# Component classes"
    echo
    echo "Made by \`scripts/component_index.sh\` from the registration functions"
    echo "(\`src/*/components.cpp\`, \`src/engine/content/engine_components.cpp\`); CTest's"
    echo "\`component_index\` fails when it is out of date. The name is the one a"
    echo "content file writes in \`\"class\"\`."
    echo
    echo "| class | declared in |"
    echo "|---|---|"
    grep -ohE 'r\.add<[A-Za-z_:0-9]+>\("[^"]+"\)' src/*/components.cpp src/engine/content/engine_components.cpp |
        sed -E 's/r\.add<([A-Za-z_:0-9]+)>\("([^"]+)"\)/\1 \2/' |
        sort -k2,2 |
        while read -r type name; do
            plain=${type##*::}
            header=$(grep -rlE "^(class|struct) ${plain}( |$|:|\{)" src --include='*.h' | sort | head -1)
            [[ -n $header ]] || { echo "component_index: no header declares $type" >&2; exit 1; }
            echo "| \`$name\` | \`$header\` |"
        done
}

if [[ ${1:-} == --check ]]; then
    fresh=$(write_index)
    if [[ "$fresh" != "$(cat "$index" 2>/dev/null)" ]]; then
        echo "$index is out of date: run scripts/component_index.sh"
        diff <(echo "$fresh") "$index" | head -20 || true
        exit 1
    fi
    echo "component index: current"
else
    write_index >"$index"
fi
