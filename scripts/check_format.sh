#!/usr/bin/env bash
# Fails on a C++ file under src/, tests/ or bench/ that clang-format (with the
# project's .clang-format) would change; prints each such file.
# Usage: check_format.sh [--fix]  (--fix: rewrite them in place instead)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null ||
                     find src tests bench -name '*.cpp' -o -name '*.h')
if [[ ${1:-} == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
# One call for every file; its warnings name the files it would change.
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 | sed -nE 's/^([^:]+\.(cpp|h)):[0-9]+:[0-9]+: warning: .*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do echo "$file: not formatted (scripts/check_format.sh --fix)"; done
((${#unformatted[@]} == 0)) || exit 1
echo "format: ${#files[@]} files as clang-format writes them"
