#!/usr/bin/env python3
"""Fails when a part of the dev host includes a header of a part it must not use: each part uses only the parts
below it, never one above it or beside it. Usage: part_includes.py DEVHOST_FOLDER"""
import pathlib
import re
import sys

# What each part may include, besides its own headers.
MAY_USE = {
    'server': set(),
    'loader': {'server'},
    'client': {'server'},
    'session': {'server', 'loader', 'client'},
    'console': {'server', 'loader', 'client', 'session'},
    'web': {'server', 'loader', 'client', 'session'},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/', re.MULTILINE)


def main(devhost):
    root = pathlib.Path(devhost)
    found = []
    for part, allowed in MAY_USE.items():
        for source in sorted((root / part).rglob('*')):
            if source.suffix not in ('.h', '.cpp'):
                continue
            for used in INCLUDE.findall(source.read_text(encoding='utf-8')):
                if used in MAY_USE and used != part and used not in allowed:
                    found.append(f'{source.relative_to(root)} includes a header of {used}/, which {part}/ must not use')
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
