"""What code calls in the framework, read from clang's syntax tree (libclang): for each function the code defines,
the framework's functions it calls, constructors included, each with the type it is called through and its
declared type (name, parameter and return types, const, and the parameters the call leaves to their defaults),
following the calls into the framework's inline functions and the default member values of the classes it
constructs; and the values of every enumeration that code, or the framework's inline code it reaches, names or
passes."""
import ctypes.util
import os
import subprocess
import sys
import threading

sys.path.append('/usr/lib/python3/dist-packages')  # Debian's bindings, when another python3 runs the script
try:
    import clang.cindex as ci
except ImportError:
    sys.exit('framework_calls: no libclang Python bindings; install python3-clang-19 libclang-19-dev')


_loaded = threading.Lock()
_index = []


def index():
    """libclang's index, loaded once for every thread."""
    with _loaded:
        if not _index:
            for path in filter(None, ['/usr/lib/llvm-19/lib/libclang.so', ctypes.util.find_library('clang-19')]):
                try:
                    ci.Config.set_library_file(path)
                    _index.append(ci.Index.create())
                    break
                except ci.LibclangError:
                    pass
            else:
                sys.exit('framework_calls: cannot load libclang; install libclang-19-dev')
        return _index[0]


def in_framework(cursor):
    return cursor is not None and cursor.location.file is not None and '/endstone/' in cursor.location.file.name


def plain(kind):
    """A type without its references, pointers and const."""
    kind = kind.get_canonical()
    while kind.kind in (ci.TypeKind.POINTER, ci.TypeKind.LVALUEREFERENCE, ci.TypeKind.RVALUEREFERENCE):
        kind = kind.get_pointee()
    return kind.spelling.removeprefix('const ').removeprefix('volatile ')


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
    if target is None or reference.kind != ci.CursorKind.MEMBER_REF_EXPR:
        return method.semantic_parent.type.get_canonical().spelling
    return plain(target.type)


class Call:
    """One call of a framework function: `compared` is what must match between two releases, the rest says it."""

    def __init__(self, node, callee):
        self.kind = {ci.CursorKind.CONSTRUCTOR: 'constructor', ci.CursorKind.CXX_METHOD: 'method'}.get(
            callee.kind, 'function')
        owner = callee.semantic_parent
        scope = owner.type.get_canonical().spelling if owner.kind != ci.CursorKind.NAMESPACE else qualified(owner)
        self.name = f'{scope}::{callee.spelling}'
        self.virtual = callee.kind == ci.CursorKind.CXX_METHOD and callee.is_virtual_method()
        # Only a virtual call's slot depends on the type it is made through.
        self.through = through(node, callee) if self.virtual else scope
        # What the server defines, where the file's call lands in the server's code; the rest is built into the file.
        self.in_server = self.virtual or callee.get_definition() is None
        # A function declared with no parameter list takes none.
        prototyped = callee.type.get_canonical().kind == ci.TypeKind.FUNCTIONPROTO
        written = list(callee.type.argument_types()) if prototyped else []
        self.parameters = [kind.get_canonical().spelling for kind in written]
        self.written = [kind.spelling for kind in written]
        self.result = callee.result_type.get_canonical().spelling if self.kind != 'constructor' else ''
        self.written_result = callee.result_type.spelling if self.kind != 'constructor' else ''
        self.const = callee.kind == ci.CursorKind.CXX_METHOD and callee.is_const_method()
        names = [argument.spelling for argument in callee.get_arguments()]
        # An argument the code leaves to the parameter's default has no place in the code.
        self.defaulted = [names[at] if at < len(names) and names[at] else f'parameter {at + 1}'
                          for at, argument in enumerate(node.get_arguments()) if argument.extent.start.file is None]
        self.types = {plain(kind) for kind in [callee.result_type] + written if plain(kind).startswith('endstone::')}

    def compared(self):
        return (self.kind, self.name, self.virtual, tuple(self.parameters), self.result, self.const,
                tuple(self.defaulted))

    def __eq__(self, other):
        return self.compared() == other.compared()

    def signature(self):
        """The function by its canonical types, overloads apart: 'endstone::Server::getPlayer(endstone::UUID) const'."""
        return f'{self.name}({", ".join(self.parameters)}){" const" if self.const else ""}'

    def said(self):
        """The function as the code would declare it: 'std::string endstone::Server::getVersion() const'."""
        result = f'{self.written_result} ' if self.written_result else ''
        return f'{result}{self.name}({", ".join(self.written)}){" const" if self.const else ""}'


def qualified(cursor):
    names = []
    while cursor is not None and cursor.kind == ci.CursorKind.NAMESPACE:
        names.insert(0, cursor.spelling)
        cursor = cursor.semantic_parent
    return '::'.join(names)


def enumeration(declaration):
    """'endstone::PermissionDefault: True=0 False=1 ...' for an enumeration's declaration."""
    values = ' '.join(f'{value.spelling}={value.enum_value}' for value in declaration.get_children()
                      if value.kind == ci.CursorKind.ENUM_CONSTANT_DECL)
    return f'{declaration.type.get_canonical().spelling}: {values}'


class Walk:
    """What one function of the code reaches in the framework."""

    def __init__(self):
        self.calls, self.enumerations, self.followed, self.types = [], {}, set(), set()

    def note_enumeration(self, kind):
        declaration = kind.get_canonical().get_declaration()
        if declaration.kind == ci.CursorKind.ENUM_DECL and in_framework(declaration):
            self.enumerations.setdefault(declaration.hash, enumeration(declaration))

    def follow(self, definition):
        if definition is not None and in_framework(definition) and definition.hash not in self.followed:
            self.followed.add(definition.hash)
            self.walk(definition)

    def constructs(self, record):
        """The default member values of a framework class the code constructs, which its constructors bake in."""
        if record is None or not in_framework(record) or ('fields', record.hash) in self.followed:
            return
        self.followed.add(('fields', record.hash))
        for field in record.get_children():
            if field.kind == ci.CursorKind.FIELD_DECL:
                self.note_enumeration(field.type)
                self.walk(field)

    def walk(self, cursor):
        for node in cursor.walk_preorder():
            if node.kind == ci.CursorKind.DECL_REF_EXPR and node.referenced is not None and \
                    node.referenced.kind == ci.CursorKind.ENUM_CONSTANT_DECL and in_framework(node.referenced):
                self.note_enumeration(node.referenced.semantic_parent.type)
            elif node.kind == ci.CursorKind.VAR_DECL and not any(
                    child.kind == ci.CursorKind.CALL_EXPR for child in node.get_children()):
                self.constructs(node.type.get_canonical().get_declaration())
            if node.kind != ci.CursorKind.CALL_EXPR or node.referenced is None:
                continue
            callee = node.referenced
            if not in_framework(callee) or callee.kind not in (
                    ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR, ci.CursorKind.FUNCTION_DECL,
                    ci.CursorKind.CONVERSION_FUNCTION):
                continue
            call = Call(node, callee)
            self.calls.append(call)
            self.types |= call.types
            for kind in [callee.result_type] + list(callee.type.argument_types()):
                self.note_enumeration(kind.get_pointee() if kind.kind == ci.TypeKind.LVALUEREFERENCE else kind)
            if callee.kind == ci.CursorKind.CONSTRUCTOR:
                self.constructs(callee.semantic_parent)
            self.follow(callee.get_definition())


def own_definitions(cursor, own):
    """The declarations in the files under the folder own, namespaces opened, each with its namespace's name."""
    for child in cursor.get_children():
        if child.location.file is None or not os.path.abspath(child.location.file.name).startswith(own):
            continue
        if child.kind == ci.CursorKind.NAMESPACE:
            yield from own_definitions(child, own)
        else:
            yield child


def parse(source, clang_arguments):
    """The syntax tree of source, or an error text when it does not compile."""
    # libclang finds clang's own headers only where the compiler says they are.
    resource = subprocess.run(['clang++-19', '-print-resource-dir'], capture_output=True, text=True,
                              check=True).stdout.strip()
    unit = index().parse(source, args=['-x', 'c++', '-std=c++20', '-resource-dir', resource] + clang_arguments)
    errors = [str(d) for d in unit.diagnostics if d.severity >= ci.Diagnostic.Error]
    if errors:
        return None, f'{source} does not compile: ' + '; '.join(errors[:5])
    return unit, None


def reached(unit, own):
    """{(namespace, function name): Walk} for every function the files under own define."""
    found = {}
    for definition in own_definitions(unit.cursor, os.path.abspath(own) + os.sep):
        if definition.kind in (ci.CursorKind.FUNCTION_DECL, ci.CursorKind.CXX_METHOD, ci.CursorKind.CONSTRUCTOR,
                               ci.CursorKind.STRUCT_DECL, ci.CursorKind.CLASS_DECL, ci.CursorKind.VAR_DECL) and \
                definition.is_definition():
            walk = Walk()
            walk.walk(definition)
            if definition.kind in (ci.CursorKind.STRUCT_DECL, ci.CursorKind.CLASS_DECL):
                for field in definition.get_children():
                    if field.kind == ci.CursorKind.FIELD_DECL and plain(field.type).startswith('endstone::'):
                        walk.types.add(plain(field.type))
                        walk.constructs(field.type.get_canonical().get_declaration())
            parent = definition.semantic_parent
            found[(parent.spelling if parent.kind == ci.CursorKind.NAMESPACE else '', definition.spelling)] = walk
    return found
