#!/usr/bin/env python3
"""Checks that every source of the plugin compiles, with the project's warnings as errors, against each SDK given:
the framework's releases and our stand-in alike, with Clang and libc++ as the framework builds plugins. A server
build compiles the sources against one SDK; this holds them to all of them at once, so that a call one API no
longer offers fails here, naming the SDK, whichever build is at hand.

usage: plugin_sources_compile.py SOURCE_DIR [LIBRARY_INCLUDE_DIR ...] -- INCLUDE_DIRS_OF_ONE_SDK
           [-- INCLUDE_DIRS_OF_ANOTHER ...]

The LIBRARY_INCLUDE_DIRs are those of the project's own libraries the plugin links (the version grammar's).
"""
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def compile_errors(own_dirs, sdk, source):
    """Clang's errors for `source` against the SDK whose include folders are `sdk`; empty when it compiles."""
    run = subprocess.run(['clang++-19', '-std=c++20', '-stdlib=libc++', '-fsyntax-only', '-Wall', '-Wextra',
                          '-Werror', '-DFMT_HEADER_ONLY'] + ['-I' + d for d in own_dirs]
                         + ['-isystem' + d for d in sdk] + [source], capture_output=True, text=True)
    return '' if run.returncode == 0 else run.stderr


def main():
    arguments = sys.argv[1:]
    if '--' not in arguments or arguments.index('--') == 0 or arguments.index('--') == len(arguments) - 1:
        sys.exit(__doc__)
    own_dirs = arguments[:arguments.index('--')]
    source_dir = own_dirs[0]
    sdks = [group.split() for group in ' '.join(arguments[arguments.index('--') + 1:]).split(' -- ')]
    sources = sorted(os.path.join(root, name) for root, _, files in os.walk(source_dir)
                     for name in files if name.endswith('.cpp'))
    pairs = [(sdk, source) for sdk in sdks for source in sources]
    with ThreadPoolExecutor(max_workers=4) as pool:
        errors = list(pool.map(lambda pair: compile_errors(own_dirs, *pair), pairs))
    problems = [f'{source} against the SDK in {sdk[0]}:\n{error}' for (sdk, source), error in zip(pairs, errors) if error]
    print('\n'.join(problems) or f'the {len(sources)} sources of the plugin compile against each of the '
          f'{len(sdks)} SDKs')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
