#!/usr/bin/env python3
"""Checks that each header of our stand-in brings in no framework header that the real header of the same path
does not bring in too, for every SDK given: otherwise a source that forgets an include builds against the
stand-in and fails against the real SDK. The stand-in's own helpers under endstone/detail/ are its business.

usage: stand_in_includes.py STAND_IN_INCLUDE_DIR -- INCLUDE_DIRS_OF_ONE_SDK [-- INCLUDE_DIRS_OF_ANOTHER ...]
"""
import os
import re
import subprocess
import sys


def framework_headers(header, include_dirs):
    """The endstone/ headers a file including `header` reads, or None when there is no such header."""
    run = subprocess.run(['clang++-19', '-std=c++20', '-stdlib=libc++', '-DFMT_HEADER_ONLY', '-M', '-x', 'c++', '-']
                         + ['-I' + d for d in include_dirs],
                         input=f'#include <{header}>\n', capture_output=True, text=True)
    if run.returncode != 0:
        return None
    found = set()
    for path in run.stdout.replace('\\\n', ' ').split():
        if any(os.path.abspath(path).startswith(os.path.abspath(d) + os.sep) for d in include_dirs):
            match = re.search(r'(endstone/.+\.hp?p?)$', path)
            if match:
                found.add(match.group(1))
    return found


def main():
    arguments = sys.argv[1:]
    if len(arguments) < 3 or arguments[1] != '--':
        sys.exit(__doc__)
    stand_in = arguments[0]
    sdks = [group.split() for group in ' '.join(arguments[2:]).split(' -- ')]
    problems = []
    for root, _, files in os.walk(os.path.join(stand_in, 'endstone')):
        for name in sorted(files):
            header = os.path.relpath(os.path.join(root, name), stand_in)
            if header.startswith('endstone/detail/'):
                continue
            ours = {h for h in framework_headers(header, [stand_in]) if not h.startswith('endstone/detail/')}
            for sdk in sdks:
                theirs = framework_headers(header, sdk)
                if theirs is None:
                    problems.append(f'{header}: the SDK in {sdk[0]} has no such header')
                elif ours - theirs:
                    problems.append(f'{header} brings in {", ".join(sorted(ours - theirs))}, '
                                    f'which the SDK in {sdk[0]} does not')
    print('\n'.join(problems) or 'the stand-in includes no more than the real headers')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
