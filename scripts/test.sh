#!/usr/bin/env bash
# Builds and runs the tests of each preset given (default: "default").
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

(($# > 0)) || set -- default
for preset in "$@"; do
    scripts/build.sh "$preset"
    ctest --preset "$preset" --output-on-failure -j"$(nproc)"
done
