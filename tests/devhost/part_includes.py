#!/usr/bin/env python3
"""Fails when a part of the dev host uses a part it must not: each part uses only the parts below it, never one
above it or beside it, neither by including one of its headers ("part/x.h" or <part/x.h>) nor by linking its
library (devhost_part in the part's CMakeLists.txt). Fails too when a part includes a part, or a library outside
the dev host, that it does not link itself, as it would build only through what another part links, or links a
part it includes nothing of. Usage: part_includes.py DEVHOST_FOLDER"""
import pathlib
import re
import sys

# What each part may use, besides itself. The console reaches the loaded plugin through the session only.
MAY_USE = {
    'text': set(),
    'server': {'text'},
    'loader': {'text', 'server'},
    'client': {'text', 'server'},
    'session': {'text', 'server', 'loader', 'client'},
    'console': {'text', 'server', 'client', 'session'},
    'web': {'text', 'server', 'loader', 'client', 'session'},
}
# The libraries outside the dev host, by the folder their headers are named from.
EXTERNAL = {
    'endstone': 'endstone_sdk',
    'nlohmann': 'nlohmann_json::nlohmann_json',
    'boost': 'Boost::headers',
    'versions': 'versions',
}
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">/]+)/', re.MULTILINE)
LINK = re.compile(r'target_link_libraries\s*\(([^)]*)\)', re.DOTALL)
LIBRARY = re.compile(r'\bdevhost_([a-z]+)\b')


def misuses(part, used, allowed):
    return used in MAY_USE and used != part and used not in allowed


def sources(root, part):
    for source in sorted((root / part).rglob('*')):
        if source.suffix in ('.h', '.cpp'):
            yield source, INCLUDE.findall(source.read_text(encoding='utf-8'))


def links(root, part):
    """The libraries the part's CMakeLists.txt links, each after the target being linked."""
    cmake = root / part / 'CMakeLists.txt'
    if not cmake.exists():
        return cmake, []
    return cmake, [library for arguments in LINK.findall(cmake.read_text(encoding='utf-8'))
                   for library in arguments.split()[1:]]


def included(root, part, allowed):
    for source, used_folders in sources(root, part):
        for used in used_folders:
            if misuses(part, used, allowed):
                yield f'{source.relative_to(root)} includes a header of {used}/, which {part}/ must not use'


def linked(root, part, allowed):
    cmake, libraries = links(root, part)
    for used in LIBRARY.findall(' '.join(libraries)):
        if misuses(part, used, allowed):
            yield f'{cmake.relative_to(root)} links devhost_{used}, which {part}/ must not use'


def unlinked(root, part, allowed):
    cmake, libraries = links(root, part)
    linked_parts = set(LIBRARY.findall(' '.join(libraries)))
    included_parts = set()
    for source, used_folders in sources(root, part):
        for used in used_folders:
            if used in allowed:
                included_parts.add(used)
                if used not in linked_parts:
                    yield f'{source.relative_to(root)} includes a header of {used}/, which {part}/ does not link'
                    linked_parts.add(used)  # once a part
            elif used in EXTERNAL and EXTERNAL[used] not in libraries:
                yield f'{source.relative_to(root)} includes <{used}/...>, which {part}/ does not link'
                libraries.append(EXTERNAL[used])
    for used in sorted(linked_parts - included_parts):
        if used in allowed:
            yield f'{cmake.relative_to(root)} links devhost_{used}, which nothing of {part}/ includes'


def main(devhost):
    root = pathlib.Path(devhost)
    found = []
    for part, allowed in MAY_USE.items():
        found += included(root, part, allowed)
        found += linked(root, part, allowed)
        found += unlinked(root, part, allowed)
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
