#!/usr/bin/env bash
# Builds the program and runs it; without a subcommand it runs the default one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

default_command=play

# The program alone: the tests and benchmarks are scripts/test.sh's to build.
scripts/build.sh default shooter >&2
if (($# == 0)) || [[ "$1" == -* ]]; then
    set -- "$default_command" "$@"
fi
exec build/default/shooter "$@"
