#!/usr/bin/env python3
"""Fails when a part of the dev host uses a part it must not: each part uses only the parts below it, never one
above it or beside it, neither by including one of its headers ("part/x.h" or <part/x.h>) nor by linking its
library (devhost_part in the part's CMakeLists.txt). Usage: part_includes.py DEVHOST_FOLDER"""
import pathlib
import re
import sys

# What each part may use, besides itself.
MAY_USE = {
    'text': set(),
    'server': {'text'},
    'loader': {'text', 'server'},
    'client': {'text', 'server'},
    'session': {'text', 'server', 'loader', 'client'},
    'console': {'text', 'server', 'loader', 'client', 'session'},
    'web': {'text', 'server', 'loader', 'client', 'session'},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">/]+)/', re.MULTILINE)
LINK = re.compile(r'target_link_libraries\s*\(([^)]*)\)', re.DOTALL)
LIBRARY = re.compile(r'\bdevhost_([a-z]+)\b')


def misuses(part, used, allowed):
    return used in MAY_USE and used != part and used not in allowed


def included(root, part, allowed):
    for source in sorted((root / part).rglob('*')):
        if source.suffix not in ('.h', '.cpp'):
            continue
        for used in INCLUDE.findall(source.read_text(encoding='utf-8')):
            if misuses(part, used, allowed):
                yield f'{source.relative_to(root)} includes a header of {used}/, which {part}/ must not use'


def linked(root, part, allowed):
    cmake = root / part / 'CMakeLists.txt'
    if not cmake.exists():
        return
    for arguments in LINK.findall(cmake.read_text(encoding='utf-8')):
        libraries = arguments.split()[1:]  # after the target being linked
        for used in LIBRARY.findall(' '.join(libraries)):
            if misuses(part, used, allowed):
                yield f'{cmake.relative_to(root)} links devhost_{used}, which {part}/ must not use'


def main(devhost):
    root = pathlib.Path(devhost)
    found = []
    for part, allowed in MAY_USE.items():
        found += included(root, part, allowed)
        found += linked(root, part, allowed)
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
