#!/usr/bin/env python3
"""Prints the framework's virtual functions that code calls, one a line: the type the call is made through, then
the function, following the calls into the framework's inline functions (Logger::info calls Logger::log). The code
is every function defined in OWN_FOLDER's files that SOURCES include, or in SOURCES themselves.

usage: virtual_calls.py OWN_FOLDER SOURCE... -- CLANG_ARGUMENT...
"""
import ctypes.util
import os
import sys

sys.path.append('/usr/lib/python3/dist-packages')  # Debian's bindings, when another python3 runs the script
try:
    import clang.cindex as ci
except ImportError:
    sys.exit('virtual_calls.py: no libclang Python bindings; install python3-clang-19 libclang-19-dev')


def load_libclang():
    for path in filter(None, ['/usr/lib/llvm-19/lib/libclang.so', ctypes.util.find_library('clang-19')]):
        try:
            ci.Config.set_library_file(path)
            return ci.Index.create()
        except ci.LibclangError:
            pass
    sys.exit('virtual_calls.py: cannot load libclang; install libclang-19-dev')


def through(call, method):
    """The type a member call is made through: its object's, or the method's own class for an implicit this."""
    reference = next(call.get_children(), None)
    target = next(reference.get_children(), None) if reference is not None else None
    # Past the implicit conversions to the method's class, to the type the code names.
    while target is not None and target.kind == ci.CursorKind.UNEXPOSED_EXPR:
        inner = next(target.get_children(), None)
        if inner is None:
            break
        target = inner
    if target is None:
        return method.semantic_parent.type.get_canonical().spelling
    kind = target.type.get_canonical()
    if kind.kind == ci.TypeKind.POINTER:
        kind = kind.get_pointee()
    if kind.kind in (ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        kind = kind.get_pointee()
    return kind.spelling.removeprefix('const ')


def in_framework(cursor):
    return cursor.location.file is not None and '/endstone/' in cursor.location.file.name


def collect(cursor, found, followed):
    """Adds the virtual calls under cursor to found, following calls into the framework's inline definitions."""
    for node in cursor.walk_preorder():
        if node.kind != ci.CursorKind.CALL_EXPR or node.referenced is None:
            continue
        callee = node.referenced
        if callee.kind == ci.CursorKind.CXX_METHOD and callee.is_virtual_method() and in_framework(callee):
            found.add(f'{through(node, callee)} {callee.spelling}')
        definition = callee.get_definition()
        if definition is not None and in_framework(definition) and definition.hash not in followed:
            followed.add(definition.hash)
            collect(definition, found, followed)


def own_definitions(cursor, own):
    """The declarations in the files under the folder own, namespaces opened."""
    for child in cursor.get_children():
        if child.location.file is None or not os.path.abspath(child.location.file.name).startswith(own):
            continue
        if child.kind == ci.CursorKind.NAMESPACE:
            yield from own_definitions(child, own)
        else:
            yield child


def main():
    arguments = sys.argv[1:]
    if '--' not in arguments or arguments.index('--') < 2:
        sys.exit(__doc__)
    split = arguments.index('--')
    own, sources, clang_arguments = os.path.abspath(arguments[0]) + os.sep, arguments[1:split], arguments[split + 1:]
    index = load_libclang()
    found, followed = set(), set()
    for source in sources:
        unit = index.parse(source, args=['-x', 'c++', '-std=c++20', '-stdlib=libc++'] + clang_arguments)
        errors = [str(d) for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
        if errors:
            sys.exit(f'virtual_calls.py: {source} does not compile:\n' + '\n'.join(errors[:5]))
        for definition in own_definitions(unit.cursor, own):
            collect(definition, found, followed)
    print('\n'.join(sorted(found)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
