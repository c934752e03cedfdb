#!/usr/bin/env bash
# Run by ctest: schema_validate.sh SHOOTER CONTENT_DIR [EXPECTED]
# Writes the content schema and validates every content file against it with
# Debian's python3-jsonschema, so the schema and the loader cannot drift.
# With EXPECTED (a file of lines), the files must fail, and the validator
# must print each of its lines (the start of a line of its own).
# Skipped (exit 77) where the validator is missing (scripts/setup.sh installs it).
set -euo pipefail
shooter=$1 content=$2
if ! /usr/bin/python3 -c 'import jsonschema' 2>/dev/null; then
    echo "skipped: the validator is missing (Debian package python3-jsonschema)"
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$shooter" schema --content "$content" --out "$dir/schema.json"
validate=("/usr/bin/python3" "$(dirname "${BASH_SOURCE[0]}")/validate_content.py" "$dir/schema.json" "$content")
if (($# < 3)); then
    "${validate[@]}"
    exit
fi
if "${validate[@]}" >"$dir/found.txt"; then
    echo "the files validate, but they hold mistakes:" >&2
    cat "$dir/found.txt" >&2
    exit 1
fi
while IFS= read -r line; do
    if ! grep -qF -- "$line" "$dir/found.txt"; then
        echo "missing: $line" >&2
        cat "$dir/found.txt" >&2
        exit 1
    fi
done <"$3"
cat "$dir/found.txt"
