#!/usr/bin/python3
"""Validates every content file against a JSON Schema: validate_content.py SCHEMA DIR.

Prints one line per file that breaks the schema and exits 1; exit 0 when all
fit. Comments are stripped as the loader reads them: // to the end of the
line and /* */, outside strings.
"""
import json
import pathlib
import sys

import jsonschema


def strip_comments(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            out.append(' ')
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def main():
    schema = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding='utf-8'))
    root = pathlib.Path(sys.argv[2])
    # A schema an editor cannot read would pass every file: check it first.
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    files = sorted(root.rglob('*.json'))
    bad = 0
    for path in files:
        doc = json.loads(strip_comments(path.read_text(encoding='utf-8')))
        errors = sorted(validator.iter_errors(doc), key=lambda e: list(e.absolute_path))
        for e in errors[:3]:
            pointer = '/' + '/'.join(str(p) for p in e.absolute_path)
            print(f'{path.relative_to(root)}: {pointer}: {e.message[:200]}')
        bad += bool(errors)
    print(f'{len(files) - bad} passed, {bad} failed')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
