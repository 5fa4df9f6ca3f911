#!/usr/bin/env python3
"""Writes the dev host's "surfaces" of an Endstone SDK: for each requested class, a concrete subclass that
overrides every operation still pure there, so that the dev host's own classes derive from a surface and
override only what they simulate.

Each stub throws endstone::devhost::NotSimulated naming the operation, so that a plugin asking for something
the dev host does not simulate fails loudly instead of getting a made-up answer; the few operations listed in
the empty-answers file return an empty value, as a server with nothing of that kind would. The SDK is parsed
with libclang (Debian: python3-clang-19, libclang-19-dev), so one generator serves every SDK version; its output
is kept beside it, one header per SDK release, so that no build needs libclang. With --check it writes nothing
and fails, showing the difference, when HEADER is not what the SDK gives.

usage: generate_surface.py --output HEADER [--check] --empty-answers FILE [--libclang LIB]
                           --surface endstone::Player=PlayerSurface ... -- CLANG_ARGS...
       generate_surface.py --probe [--libclang LIB]     (exits 0 when libclang loads)
"""
import argparse
import ctypes.util
import difflib
import os
import sys
import tempfile

sys.path.append('/usr/lib/python3/dist-packages')  # Debian's bindings, when another python3 runs the script
try:
    import clang.cindex as ci
except ImportError:
    sys.exit('generate_surface.py: no libclang Python bindings; install python3-clang-19 libclang-19-dev')

K = ci.CursorKind
UMBRELLA = 'endstone/endstone.hpp'
NOTHROW = {ci.ExceptionSpecificationKind.BASIC_NOEXCEPT, ci.ExceptionSpecificationKind.COMPUTED_NOEXCEPT,
           ci.ExceptionSpecificationKind.DYNAMIC_NONE}
REF_QUALIFIERS = {ci.RefQualifierKind.NONE: '', ci.RefQualifierKind.LVALUE: ' &', ci.RefQualifierKind.RVALUE: ' &&'}


def fail(message):
    sys.exit(f'generate_surface.py: {message}')


def load_libclang(explicit):
    candidates = [explicit] if explicit else [
        '/usr/lib/llvm-19/lib/libclang.so', ctypes.util.find_library('clang-19'), ctypes.util.find_library('clang')]
    for path in filter(None, candidates):
        try:
            ci.Config.set_library_file(path)
            return ci.Index.create()
        except ci.LibclangError:
            pass
    fail(f'cannot load libclang (tried {", ".join(filter(None, candidates))}); install libclang-19-dev')


def parse(index, args, files, mine=None):
    """Parses the first of `files` (name -> text, held in memory); returns the errors in the file `mine`
    and stops at any other."""
    tu = index.parse(next(iter(files)), args=['-x', 'c++', *args], unsaved_files=list(files.items()))
    errors = [d for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
    foreign = [d for d in errors if d.location.file is None or d.location.file.name != mine]
    if foreign:
        fail('the SDK does not compile with these flags:\n' + '\n'.join(map(str, foreign[:10])))
    return tu, errors


class Operation:
    """One virtual operation as the most derived declaration reaching the surfaced class spells it."""

    def __init__(self, cursor):
        self.cursor = cursor
        self.name = cursor.spelling
        self.pure = cursor.is_pure_virtual_method()
        self.key = (self.name, tuple(t.get_canonical().spelling for t in cursor.type.argument_types()),
                    cursor.is_const_method(), cursor.type.get_ref_qualifier().value)

    def has_default_argument(self):
        return any(any(c.kind.is_expression() for c in a.get_children()) for a in self.cursor.get_arguments())

    def declaration(self, canonical, body):
        spell = (lambda t: t.get_canonical().spelling) if canonical else (lambda t: t.spelling)
        params = ', '.join(spell(t) for t in self.cursor.type.argument_types())
        if self.cursor.type.is_function_variadic():
            params += ', ...' if params else '...'
        suffix = ' const' if self.cursor.is_const_method() else ''
        suffix += REF_QUALIFIERS[self.cursor.type.get_ref_qualifier()]
        suffix += ' noexcept' if self.cursor.exception_specification_kind in NOTHROW else ''
        result = spell(self.cursor.result_type)
        gap = '' if result.endswith(('*', '&')) else ' '
        return f'{result}{gap}{self.name}({params}){suffix} override {body}'


class Sdk:
    def __init__(self, tu):
        self.classes = {}
        for c in tu.cursor.walk_preorder():
            if c.kind in (K.CLASS_DECL, K.STRUCT_DECL) and c.is_definition():
                self.classes.setdefault(c.type.get_canonical().spelling, c)
        self.virtuals_cache = {}

    def find(self, name):
        if name not in self.classes:
            fail(f'no class {name} in the SDK')
        return self.classes[name]

    @staticmethod
    def bases(cls):
        for b in cls.get_children():
            if b.kind == K.CXX_BASE_SPECIFIER:
                yield b.type.get_declaration().get_definition() or fail(f'{b.type.spelling} is not defined')

    def virtuals(self, cls):
        """The final overriders seen from `cls`, by signature; pure when pure in any branch that reaches it."""
        name = cls.type.get_canonical().spelling
        if name not in self.virtuals_cache:
            found = {}
            for base in self.bases(cls):
                for key, op in self.virtuals(base).items():
                    if key not in found or (op.pure and not found[key].pure):
                        found[key] = op
            for m in cls.get_children():
                if m.kind == K.CXX_METHOD and m.is_virtual_method():
                    op = Operation(m)
                    found[op.key] = op
            self.virtuals_cache[name] = found
        return self.virtuals_cache[name]

    def lookup(self, cls, name):
        """Members that name lookup for `name` in `cls` finds, or None when it is ambiguous across bases."""
        own = [m for m in cls.get_children()
               if m.spelling == name and m.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE, K.USING_DECLARATION)]
        if own:
            return own
        results = [r for r in (self.lookup(b, name) for b in self.bases(cls)) if r != []]
        if any(r is None for r in results) or len({tuple(m.hash for m in r) for r in results}) > 1:
            return None
        return results[0] if results else []


def read_empty_answers(path):
    """`Class::method` names; one that an SDK version lacks is simply not there to answer."""
    with open(path, encoding='utf-8') as f:
        lines = (line.split('#')[0].strip() for line in f)
        return {line for line in lines if line}


class Surface:
    def __init__(self, sdk, class_name, surface_name, empty_answers):
        self.cls = sdk.find(class_name)
        self.class_name, self.name = class_name, surface_name
        self.short = self.cls.spelling
        self.stubs = [op for op in sdk.virtuals(self.cls).values() if op.pure]
        self.empty = set()
        for op in self.stubs:
            if f'{self.short}::{op.name}' in empty_answers:
                kind = op.cursor.result_type.get_canonical().kind
                if kind in (ci.TypeKind.VOID, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
                    fail(f'{self.short}::{op.name} returns {op.cursor.result_type.spelling}: no empty answer')
                self.empty.add(op.key)
        keys = {op.key for op in self.stubs}
        self.usings = []
        for name in dict.fromkeys(op.name for op in self.stubs):
            # Overriding some overloads of a name hides the rest, unless brought back.
            members = sdk.lookup(self.cls, name)
            if members and any(m.kind != K.CXX_METHOD or Operation(m).key not in keys for m in members):
                self.usings.append(name)
        self.canonical = set()

    def body(self, op):
        if op.key in self.empty:
            return '{ return {}; }'
        if op.cursor.exception_specification_kind in NOTHROW:
            fail(f'{self.short}::{op.name} is noexcept: its stub cannot throw')
        return f'{{ throw NotSimulated("{self.short}::{op.name}"); }}'

    def lines(self):
        """The class's lines, each paired with the operation it declares (or None)."""
        out = [(f'// Every operation still pure in {self.class_name}.', None),
               (f'class {self.name} : public ::{self.class_name} {{', None), ('public:', None)]
        out += [(f'    using ::{self.class_name}::{n};', None) for n in self.usings]
        access = ci.AccessSpecifier.PUBLIC
        for op in self.stubs:
            if op.cursor.access_specifier != access:
                access = op.cursor.access_specifier
                out.append((f'{access.name.lower()}:', None))
            out.append(('    ' + op.declaration(op.key in self.canonical, self.body(op)), op))
        out.append(('};', None))
        return out


def render(surfaces):
    lines = ['// Generated by devhost/server/real_api/generate_surface.py from the Endstone SDK (see surface.cmake).',
             '// Do not edit: change the generator or devhost/server/real_api/empty_answers.txt instead.',
             '#pragma once', '', f'#include <{UMBRELLA}>', '', '#include "server/real_api/not_simulated.h"', '',
             'namespace endstone::devhost {', '']
    owners = [None] * len(lines)
    for s in surfaces:
        for text, op in s.lines():
            lines.append(text)
            owners.append((s, op) if op else None)
        lines.append('')
        owners.append(None)
    lines.append('}  // namespace endstone::devhost')
    return '\n'.join(lines) + '\n', owners


def generate(index, clang_args, scratch, header_name, options):
    """The text of the surfaces' header, parsed as `header_name` in `scratch` to check that it compiles."""
    tu, _ = parse(index, clang_args, {os.path.join(scratch, 'surface_sdk.cpp'): f'#include <{UMBRELLA}>\n'})
    sdk = Sdk(tu)
    empty_answers = read_empty_answers(options.empty_answers)
    surfaces = [Surface(sdk, *s.split('=', 1), empty_answers) for s in options.surface]

    # Types as the SDK spells them read best; an operation whose spelling does not compile here falls back
    # to canonical, fully qualified types.
    header = os.path.join(scratch, header_name)
    check = {os.path.join(scratch, 'surface_check.cpp'): f'#include "{header_name}"\n'}
    while True:
        text, owners = render(surfaces)
        _, errors = parse(index, clang_args, {**check, header: text}, mine=header)
        broken = {owners[e.location.line - 1] for e in errors}
        if not errors:
            break
        if None in broken or any(op.key in s.canonical for s, op in broken):
            fail('the generated surfaces do not compile:\n' + '\n'.join(map(str, errors[:10])))
        for s, op in broken:
            s.canonical.add(op.key)
            print(f'{s.short}::{op.name}: canonical spelling', file=sys.stderr)

    for s in surfaces:
        for op in s.stubs:
            if op.has_default_argument():
                print(f'{s.short}::{op.name} has default arguments, bound by the static type', file=sys.stderr)
    return text


def main():
    argv = sys.argv[1:]
    split = argv.index('--') if '--' in argv else len(argv)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--probe', action='store_true')
    parser.add_argument('--output')
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--empty-answers')
    parser.add_argument('--libclang')
    parser.add_argument('--surface', action='append', metavar='CLASS=SURFACE')
    options = parser.parse_args(argv[:split])
    index = load_libclang(options.libclang)
    if options.probe:
        return
    if not (options.output and options.empty_answers and options.surface):
        parser.error('--output, --empty-answers and --surface are needed')
    clang_args = argv[split + 1:]
    # The dev host's folder, from which its parts name their headers.
    clang_args.append('-I' + os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

    header = os.path.abspath(options.output)
    # The parse's own files live only in memory, named in a folder of their own.
    scratch = tempfile.mkdtemp()
    try:
        text = generate(index, clang_args, scratch, os.path.basename(header), options)
    finally:
        os.rmdir(scratch)
    if options.check:
        kept = open(header, encoding='utf-8').read() if os.path.exists(header) else ''
        if kept != text:
            sys.stdout.writelines(difflib.unified_diff(kept.splitlines(True), text.splitlines(True),
                                                       header, 'what the SDK gives'))
            fail(f'{header} is not what the SDK gives; write it again with the target devhost_surfaces')
        return
    os.makedirs(os.path.dirname(header), exist_ok=True)
    with open(header, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
