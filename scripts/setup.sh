#!/usr/bin/env bash
# Installs the Debian packages the build needs; silent when all are present.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(cmake g++ make libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          pkg-config libcairo2-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libgl-dev fonts-wqy-microhei
          xvfb xauth libgl1-mesa-dri)
packages+=(parallel)  # the shards of batches and sweeps, run by a test
packages+=(sqlite3)   # scripts/pictures.sh opens levels in a fresh store
packages+=(valgrind)  # the instruction-count check of CI (callgrind)
packages+=(clang-format)  # the format check of CI
packages+=(libcli11-dev)  # the command line's options, help and refusals

packages+=(python3-jsonschema)  # validates the content files against their schema in a test
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ "$status" == installed ]] || missing+=("$package")
done

((${#missing[@]} == 0)) && exit 0

if ((EUID != 0)); then
    echo "missing packages: ${missing[*]}" >&2
    echo "run: sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y ${missing[*]}" >&2
    exit 1
fi

# A new machine's package lists can be empty, so refresh them first.
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
