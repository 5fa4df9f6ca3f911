#!/usr/bin/env python3
"""Prints what code reaches in the framework, one a line: every function of the framework it calls (virtual or
not, inline or not, constructors too) as 'call', the type the call is made through, then the function by its
signature; following the calls into the framework's inline functions (Logger::info calls Logger::log); and every
class of the framework it passes, receives or keeps in its own records, as 'type'. The code is every function and
record defined in OWN_FOLDER's files that SOURCES include, or in SOURCES themselves. With --release, the folder
INCLUDE's endstone/version.h.in is configured for RELEASE first, as the framework's build does.

usage: virtual_calls.py [--release INCLUDE RELEASE] OWN_FOLDER SOURCE... -- CLANG_ARGUMENT...
"""
import os
import sys
import tempfile

sys.dont_write_bytecode = True  # the work tree keeps no compiled copies of these scripts
import check_releases
import framework_calls


def main():
    arguments = sys.argv[1:]
    generated = []
    with tempfile.TemporaryDirectory() as work:
        if arguments[:1] == ['--release'] and len(arguments) > 2:
            generated = ['-isystem' + folder for folder in check_releases.version_header(
                arguments[1], arguments[2], os.path.join(work, 'generated'))]
            arguments = arguments[3:]
        if '--' not in arguments or arguments.index('--') < 2:
            sys.exit(__doc__)
        split = arguments.index('--')
        own, sources, clang_arguments = arguments[0], arguments[1:split], arguments[split + 1:]
        found = set()
        for source in sources:
            unit, error = framework_calls.parse(source, ['-stdlib=libc++'] + clang_arguments + generated)
            if error:
                sys.exit(f'virtual_calls.py: {error}')
            for walk in framework_calls.reached(unit, own).values():
                found.update(f'call {call.through} {call.signature()}' for call in walk.calls)
                found.update(f'type {name}' for name in walk.types)
    print('\n'.join(sorted(found)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
