#!/usr/bin/env bash
# Configures and builds one CMake preset (default: "default"): every target,
# or only the targets named after it (build.sh default shooter).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset=${1:-default}
(($# > 0)) && shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
