#!/usr/bin/env python3
"""Compares what the plugin's file relies on (relies_on.cpp beside this script) in each release's headers with the
pinned release of its API line, and prints one line per release: the same, or what differs. Each call is compared by
the slots and base class steps it takes (from the LLVM IR), how it passes arguments and takes results there, and the
server's functions it reaches by their declarations (from libclang, framework_calls.py); with the values of the
enumerations it names, the probes' virtual tables and the records' layouts (from clang's dumps).

usage: check_releases.py [--abi microsoft] FOLDER < LINES
FOLDER holds one folder per release, named by its version, each with include/. Each line of standard input is one
API line: API PIN OLDEST PIN_INCLUDE DEPENDENCY_INCLUDE... (PIN and OLDEST '-' when the line has no pinned release).
Status 1 when a release at or after its line's oldest differs, or one before it differs in what the refusal calls;
2 for usage errors. With --abi microsoft, the headers as the Microsoft C++ ABI of a Windows server lays them out,
LLVM's C++ library standing in for Microsoft's: the tables and the framework's own members are the Windows ones,
the standard library's members are not.
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # the work tree keeps no compiled copies of these scripts
import framework_calls

RELIES_ON = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'relies_on.cpp')
# The namespaces of relies_on.cpp: what the refusal uses, and the rest.
SETS = ('refusal', 'running')


def version_key(name):
    return tuple(int(part) for part in name.split('.'))


def version_header(include, release, folder):
    """Configures include/endstone/version.h.in, where the release has one, as its CMake build would."""
    template = os.path.join(include, 'endstone', 'version.h.in')
    if not os.path.exists(template):
        return []
    major, minor, patch = release.split('.')
    values = {'PROJECT_VERSION_MAJOR': major, 'PROJECT_VERSION_MINOR': minor, 'PROJECT_VERSION_PATCH': patch,
              'ENDSTONE_VERSION_FULL': release}
    with open(template) as source:
        text = re.sub(r'@(\w+)@', lambda match: values.get(match.group(1), match.group(0)), source.read())
    os.makedirs(os.path.join(folder, 'endstone'), exist_ok=True)
    with open(os.path.join(folder, 'endstone', 'version.h'), 'w') as header:
        header.write(text)
    return [folder]


def microsoft_flags(work):
    """Clang's flags for the Microsoft ABI: LLVM's C++ library without Microsoft's run-time headers, over
    mingw-w64's C headers, which take the GNU compiler's predefined macros."""
    gnu = subprocess.run(['x86_64-w64-mingw32-g++-posix', '-std=c++20', '-dM', '-E', '-x', 'c++', os.devnull],
                         capture_output=True, text=True, check=True).stdout
    macros = os.path.join(work, 'gnu_macros.h')
    with open(macros, 'w') as header:
        header.writelines(line + '\n' for line in gnu.splitlines()
                          if re.match(r'#define (__GCC_|__GNUC|__GXX_|__declspec|__MINGW|__SEH__)', line))
    # The framework includes <Windows.h>, which mingw-w64 spells in lower case.
    os.makedirs(os.path.join(work, 'windows'))
    with open(os.path.join(work, 'windows', 'Windows.h'), 'w') as header:
        header.write('#include <windows.h>\n')
    return ['--target=x86_64-pc-windows-msvc', '-D_LIBCPP_NO_VCRUNTIME', '-Wno-macro-redefined', '-include', macros,
            '-nostdinc++', '-isystem/usr/lib/llvm-19/include/c++/v1', '-isystem/usr/x86_64-w64-mingw32/include',
            '-isystem' + os.path.join(work, 'windows')]


# The standard library's headers the framework includes, parsed once for every release in a precompiled header.
STANDARD_HEADERS = ('algorithm', 'chrono', 'format', 'functional', 'map', 'memory', 'optional', 'string',
                    'string_view', 'unordered_map', 'unordered_set', 'variant', 'vector')


def abi_flags(abi, work):
    """Clang's flags for every compile of the ABI, with a precompiled header of STANDARD_HEADERS made in work; without
    one when it cannot be made, which only takes longer."""
    flags = (microsoft_flags(work) if abi == 'microsoft' else ['-stdlib=libc++']) + ['-DFMT_HEADER_ONLY']
    header = os.path.join(work, 'standard.h')
    with open(header, 'w') as text:
        text.writelines(f'#include <{name}>\n' for name in STANDARD_HEADERS)
    made = subprocess.run(['clang++-19', '-std=c++20', '-x', 'c++-header', header, '-o', header + '.pch'] + flags,
                          capture_output=True, text=True)
    if made.returncode != 0:
        return flags
    # The header holds what -include put before it.
    at = flags.index('-include') if '-include' in flags else len(flags)
    return ['-include-pch', header + '.pch'] + flags[:at] + flags[at + 2:]


def compile_facts(include, release, dependencies, flags):
    """Clang's view of relies_on.cpp on these headers: (LLVM IR, layout dumps, {(set, function): Walk}), or an
    error text."""
    with tempfile.TemporaryDirectory() as work:
        includes = [include] + version_header(include, release, os.path.join(work, 'generated')) + dependencies
        ir = os.path.join(work, 'relies_on.ll')
        flags = flags + ['-isystem' + folder for folder in includes]
        dumps, errors = os.path.join(work, 'dumps'), os.path.join(work, 'errors')
        # The compiler runs while libclang reads the same file.
        with open(dumps, 'w') as out, open(errors, 'w') as err, subprocess.Popen(
                ['clang++-19', '-std=c++20', '-O0', '-S', '-emit-llvm', '-fno-discard-value-names', '-Xclang',
                 '-fdump-record-layouts', '-Xclang', '-fdump-vtable-layouts', '-o', ir, RELIES_ON] + flags,
                stdout=out, stderr=err) as run:
            unit, error = framework_calls.parse(RELIES_ON, flags)
            walks = framework_calls.reached(unit, os.path.dirname(RELIES_ON)) if unit else None
        with open(errors) as text:
            errors = text.read()
        if run.returncode != 0:
            first = next((line for line in errors.splitlines() if 'error:' in line), errors.strip())
            return None, first.replace(os.path.dirname(RELIES_ON) + os.sep, '')
        if error:
            return None, error.replace(os.path.dirname(RELIES_ON) + os.sep, '')
        with open(ir) as text, open(dumps) as dumped_text:
            return (text.read(), dumped_text.read(), walks), None


def functions(ir):
    """Each function the IR defines, by its mangled name: the lines of its body."""
    bodies, name = {}, None
    for line in ir.splitlines():
        if line.startswith('define '):
            name = re.search(r'@"?([^"(]+)"?\(', line).group(1)
            bodies[name] = []
        elif line == '}':
            name = None
        elif name:
            bodies[name].append(line)
    return bodies


def call_name(mangled):
    """(set, 'Server_getVersion') of one of relies_on.cpp's calls by its mangled name (either ABI's), else None."""
    microsoft = re.match(r'\?(\w+)@(\w+)@@Y', mangled)
    if microsoft:
        return (microsoft.group(2), microsoft.group(1)) if microsoft.group(2) in SETS else None
    match = re.match(r'_ZN(\d+)(\w+)$', mangled)
    if not match:
        return None
    space_length = int(match.group(1))
    space, rest = match.group(2)[:space_length], match.group(2)[space_length:]
    length = re.match(r'\d+', rest)
    if space not in SETS or not length:
        return None
    end = length.end() + int(length.group(0))
    # A free function's name ends the nesting; a probe's member has one more name.
    return (space, rest[length.end():end]) if rest[end:end + 1] == 'E' else None


# How the code reaches a virtual function: a slot of a table, through a virtual base, or through a base at an offset.
# The Microsoft ABI finds a virtual base's offset in a table of its own, through a pointer in the object.
EVENTS = [(re.compile(r'= getelementptr inbounds ptr, ptr %vtable[\w.]*, i64 (\d+)'), 'slot {}'),
          (re.compile(r'= getelementptr i8, ptr %vtable[\w.]*, i64 (-\d+)'), 'through a virtual base (offset at {})'),
          (re.compile(r'%add\.ptr[\w.]* = getelementptr inbounds i8, ptr %[\w.]+, i64 (\d+)'),
           'through the base at +{}'),
          (re.compile(r'%vbptr[\w.]* = getelementptr inbounds i8, ptr %[\w.]+, i64 (\d+)'),
           'through a virtual base (its table pointer at +{}'),
          (re.compile(r'= getelementptr inbounds i32, ptr %vbtable[\w.]*, i32 (\d+)'), 'entry {})')]


def framework_functions(bodies):
    """The functions defined in the IR that are the framework's own (its namespace's), in either ABI's mangling."""
    found = {name for name in bodies if re.match(r'_ZNK?8endstone', name)}
    microsoft = [name for name in bodies if name.startswith('?')]
    if microsoft:
        said = subprocess.run(['llvm-undname-19'], input='\n'.join(microsoft), capture_output=True, text=True,
                              check=True).stdout.split('\n\n')
        for name, text in zip(microsoft, said):
            # "public: class endstone::Logger & __cdecl endstone::Plugin::getLogger(void) const"
            if re.search(r'__cdecl endstone::[^(]*\(', text.strip().split('\n')[-1]):
                found.add(name)
    return found


# Attributes of an argument or a result that say nothing of how it is passed.
NOISE = re.compile(r'\b(?:noundef|nonnull|dead_on_unwind|writable|noalias|nocapture|readonly|returned|'
                   r'align \d+|dereferenceable(?:_or_null)?\(\d+\))\s*')
CALL = re.compile(r'(?:^|\s)(?:call|invoke) (.*?)(%[\w.]+|@"[^"]+"|@[\w.$?@]+)\(')


def split_arguments(text):
    """The arguments of a call's list, split at the commas outside brackets and quotes."""
    parts, depth, quoted, start = [], 0, False, 0
    for at, character in enumerate(text):
        if character == '"':
            quoted = not quoted
        elif not quoted and character in '([{<':
            depth += 1
        elif not quoted and character in ')]}>':
            depth -= 1
        elif not quoted and depth == 0 and character == ',':
            parts.append(text[start:at])
            start = at + 1
    return [part.strip() for part in parts + [text[start:]] if part.strip()]


def passing(text):
    """An argument or a result as the ABI passes it: its type and attributes, and its value when a constant."""
    text = re.sub(r'\.\d+(?="|\b)', '', NOISE.sub('', text)).strip()  # numbered copies of one type name
    value = text.rsplit(' ', 1)
    return value[0] if len(value) == 2 and value[1][:1] in '%@' else text


def call_passing(line, match):
    """'void (ptr, i8 2, i64, ptr)': how a call line passes its arguments and takes its result."""
    depth, at = 1, match.end()
    while depth and at < len(line):
        depth += {'(': 1, ')': -1}.get(line[at], 0)
        at += 1
    return f'{passing(match.group(1)) or "void"} ({", ".join(passing(part) for part in split_arguments(line[match.end():at - 1]))})'


def call_events(bodies, framework, name, seen):
    """What function `name` does on its way to virtual functions, following the framework's inline functions: the
    slots and the base class steps it takes, how it passes its arguments to each virtual function and to each of the
    framework's functions the server defines."""
    events = []
    for line in bodies.get(name, []):
        for pattern, said in EVENTS:
            match = pattern.search(line)
            if match:
                events.append(said.format(match.group(1)))
        call = CALL.search(line)
        if not call:
            continue
        callee = call.group(2).strip('@"')
        if call.group(2).startswith('%'):
            events.append(f'as {call_passing(line, call)}')
        elif callee in framework:
            if callee not in seen:
                seen.add(callee)
                events += call_events(bodies, framework, callee, seen)
        elif re.match(r'_ZNK?8endstone|\?{1,2}\w+@(?:\w+@)*endstone@@', callee):
            events.append(f'calls {callee} as {call_passing(line, call)}')
    return events


def calls(ir):
    """{(set, 'Class::method'): [event, ...]} for every call relies_on.cpp makes."""
    bodies = functions(ir)
    framework = framework_functions(bodies)
    found = {}
    for mangled in bodies:
        named = call_name(mangled)
        if named:
            found[(named[0], named[1].replace('_', '::', 1))] = call_events(bodies, framework, mangled, set())
    return found


class Unreadable(Exception):
    """A line of clang's dumps this script cannot read."""


def dumped(dumps, starts):
    """The blocks of a clang dump, each from a line that matches `starts` to a blank line or the next heading (a line
    not indented), by the match's group."""
    blocks, lines = {}, None
    for line in dumps.splitlines():
        if lines is not None and (not line.strip() or not line[:1].isspace()):
            lines = None
        if lines is None:
            match = starts.match(line)
            if match:
                lines = blocks.setdefault(match.group(1), [])
        if lines is None:
            continue
        # Unnamed members are named by where they are declared, which differs from one copy of the headers to the next.
        lines.append(re.sub(r'\(anonymous at [^)]*\)', '(anonymous)', line.rstrip()))
    return blocks


def ours(name):
    return name.split('::')[0] in SETS


def records(dumps):
    """{(set, record): layout lines} for every record relies_on.cpp defines."""
    blocks = dumped(dumps, re.compile(r'\s+0 \| (?:struct|class) ([\w:]+)$'))
    return {(name.split('::')[0], name): lines for name, lines in blocks.items() if ours(name)}


def tables(dumps):
    """{(set, 'table of Class'): virtual table lines} for every probe relies_on.cpp defines; under the Microsoft
    ABI a class has a table for each base with one, each named by that base."""
    found = {}
    for heading, lines in dumped(dumps, re.compile(r"(V(?:table|FTable) for .*) \(\d+ entr")).items():
        names = re.findall(r"'([\w:]+)'", heading)
        if not names:
            raise Unreadable(heading)
        if ours(names[-1]):
            space, probe = names[-1].split('::', 1)
            base = f' for {names[0]}' if len(names) > 1 else ''
            found[(space, f'table of {probe.removesuffix("Probe")}{base}')] = lines[1:]
    return found


def facts(include, release, dependencies, flags):
    """{(set, what): comparable value} of the release, or an error text."""
    compiled, error = compile_facts(include, release, dependencies, flags)
    if error:
        return f'does not compile: {error}'
    ir, dumps, walks = compiled
    every = {(space, f'call {name}'): events for (space, name), events in calls(ir).items()}
    try:
        every.update({(space, f'record {name}'): lines for (space, name), lines in records(dumps).items()})
        every.update(tables(dumps))
    except Unreadable as line:
        return f"cannot read this line of clang's layout dumps: {str(line).strip()}"
    for (space, function), walk in sorted(walks.items(), key=lambda item: SETS.index(item[0][0])
                                          if item[0][0] in SETS else len(SETS)):
        if space not in SETS:
            continue
        if (space, f'call {function.replace("_", "::", 1)}') in every:
            every[(space, f'declared {function.replace("_", "::", 1)}')] = [
                call for call in walk.calls if call.in_server]
        for said in walk.enumerations.values():
            name, values = said.split(': ', 1)
            # What the refusal uses is held to the refusal's rule, even where the rest uses it too.
            if ('refusal', f'enumeration {name}') not in every:
                every[(space, f'enumeration {name}')] = values
    return every


def member_name(text):
    """The member a layout line is of, or the base class with ' (base)'."""
    text = text.replace(' (empty)', '')
    base = re.match(r'(?:class|struct) (\S+) \((?:primary |virtual )?base\)$', text)
    return f'{base.group(1)} (base)' if base else text.split()[-1]


def member_path(lines, index):
    """Where layout line `index` is: the record's member holding it, the framework's class around it, and the
    line's own member."""
    indents = []
    for line in lines:
        indent = re.match(r'[^|]*\| ( *)', line)
        if not indent:
            raise Unreadable(line)
        indents.append(len(indent.group(1)))
    enclosing, depth = [], indents[index]
    for line, indent in zip(reversed(lines[:index]), reversed(indents[:index])):
        if indent < depth:
            enclosing.insert(0, line.split('|', 1)[1].strip())
            depth = indent
    top = member_name(enclosing[1]) if len(enclosing) > 1 else ''
    framework = next((re.search(r'(endstone::\w+)', text).group(1) for text in reversed(enclosing[1:])
                      if re.match(r'(class|struct) endstone::\w+ ', text)), '')
    own = member_name(lines[index].split('|', 1)[1].strip())
    return ' '.join(part for part in (top, f'({framework})' if framework else '', own) if part)


def brief(text):
    """A layout line's member, its template arguments left out."""
    while re.search(r'<[^<>]+>', text):
        text = re.sub(r'<[^<>]+>', '<>', text)
    return text.strip()


def layout_difference(pinned, here):
    """The first line where two dumps differ, said briefly."""
    unreadable = next((line for line in pinned + here if '|' not in line), None)
    if unreadable is not None:
        raise Unreadable(unreadable)
    for index, (was, now) in enumerate(zip(pinned, here)):
        if was == now:
            continue
        if '[sizeof=' in was + now:
            return f'{now.strip()} (pinned: {was.strip()})'
        (at, now_text), (was_at, was_text) = (line.split('|', 1) for line in (now, was))
        where = member_path(here, index)
        if at == was_at and now_text.split()[-1] == was_text.split()[-1]:
            tokens = [set(re.split(r'[<>,* ]+', text)) - {''} for text in (now_text, was_text)]
            gains, loses = (' '.join(sorted(one - other)) or '-' for one, other in (tokens, tokens[::-1]))
            return f'at {where} ({at.strip()}): the type gains {gains} and loses {loses}'
        return f'at {where}: {brief(now_text)} at {at.strip()} (pinned: {brief(was_text)} at {was_at.strip()})'
    return f'{len(here)} lines of layout (pinned: {len(pinned)})'


def table_difference(pinned, here):
    """The first entry where two virtual tables differ."""
    for was, now in zip(pinned, here):
        if was != now:
            return f'{now.strip()} (pinned: {was.strip()})'
    if len(here) > len(pinned):
        return f'{here[len(pinned)].strip()} added at the end'
    return f'{pinned[len(here)].strip()} gone from the end'


def by_value(parameter):
    """A parameter's type as the Itanium ABI passes a class: by value or by const reference, the caller's copy."""
    return re.sub(r'^const (.*) &$', r'\1', parameter)


def declared_difference(pinned, here, abi, same_passing):
    """The first function the file calls whose declaration differs from the pinned release's, said briefly; None
    when each is the same as the ABI passes it."""
    for at in range(max(len(pinned), len(here))):
        if at >= len(here):
            return f'no longer calls {pinned[at].said()}'
        if at >= len(pinned):
            return f'calls {here[at].said()}, which the pinned release does not'
        was, now = pinned[at], here[at]
        if was == now:
            continue
        if was.name != now.name or was.kind != now.kind:
            return f'calls {now.said()} (pinned: {was.said()})'
        said = []
        if was.virtual != now.virtual:
            said.append('is virtual' if now.virtual else 'is no longer virtual')
        if was.result != now.result:
            shown = (now.written_result, was.written_result) if now.written_result != was.written_result else (
                now.result, was.result)
            said.append(f'returns {shown[0]} (pinned: {shown[1]})')
        if was.const != now.const:
            said.append('is const' if now.const else 'is no longer const')
        if was.parameters != now.parameters:
            excused = len(was.parameters) == len(now.parameters) and same_passing and abi == 'itanium' and all(
                by_value(old) == by_value(new) for old, new in zip(was.parameters, now.parameters))
            if not excused:
                # The types as the headers spell them, unless only what they stand for differs.
                shown = (now.written, was.written) if now.written != was.written else (now.parameters, was.parameters)
                words = f'takes ({", ".join(shown[0])}) (pinned: ({", ".join(shown[1])}))'
                if len(was.parameters) == len(now.parameters) and all(
                        by_value(old) == by_value(new) for old, new in zip(was.parameters, now.parameters)):
                    words += ': on Windows the called function owns what is passed by value, and destroys it'
                said.append(words)
        if was.defaulted != now.defaulted:
            said.append(f'leaves {", ".join(now.defaulted) or "nothing"} to the defaults '
                        f'(pinned: {", ".join(was.defaulted) or "nothing"})')
        if said:
            return f'{now.name} ' + ', '.join(said)
    return None


def enumeration_difference(pinned, here):
    """The enumerators whose values differ, or that one release has and the other not."""
    was, now = (dict(pair.split('=', 1) for pair in values.split()) for values in (pinned, here))
    changed = [f'{name}={now.get(name, "gone")} (pinned: {was.get(name, "none")})'
               for name in list(was) + [name for name in now if name not in was] if was.get(name) != now.get(name)]
    return ', '.join(changed) or f'{here} (pinned: {pinned})'


def differences(pinned, here, abi):
    """[(set, text)] of what differs from the pinned release."""
    if isinstance(here, str):
        return [('refusal', here)]
    found = []
    for key in sorted(set(pinned) | set(here)):
        space, what = key
        kind, name = what.split(' ', 1)
        if key not in here:
            found.append((space, f'{what}: missing'))
        elif key not in pinned:
            found.append((space, f'{what}: not in the pinned release'))
        elif pinned[key] != here[key]:
            if kind == 'call':
                said = f'{", ".join(here[key]) or "no virtual call"} (pinned: {", ".join(pinned[key]) or "none"})'
            elif kind == 'declared':
                events = (space, f'call {name}')
                said = declared_difference(pinned[key], here[key], abi, pinned.get(events) == here.get(events))
                if said is None:
                    continue
            elif kind == 'enumeration':
                said = enumeration_difference(pinned[key], here[key])
            elif kind == 'table':
                said = table_difference(pinned[key], here[key])
            else:
                said = layout_difference(pinned[key], here[key])
            found.append((space, f'{name if kind in ("call", "declared") else what}: {said}'))
    return found


def verdict(release, pin, oldest, found):
    """The release's line of the table, and whether it fails the check."""
    if not found:
        return f'{release}: the same as {pin}', False
    said = '; '.join(text for _, text in found)
    if version_key(release) >= version_key(oldest):
        return f'{release}: differs from {pin}: {said}', True
    refusal = [text for space, text in found if space == 'refusal']
    if refusal:
        return f'{release}: refused, and differs from {pin} in what the refusal uses: {said}', True
    return (f'{release}: refused (older than {oldest}); differs from {pin}: {said}; what the refusal uses is the same',
            False)


def read_lines(stream):
    lines = {}
    for line in stream:
        if line.strip():
            api, pin, oldest, sdk, *dependencies = line.split()
            lines[api] = (None if pin == '-' else pin, oldest, sdk, dependencies)
    return lines


def main():
    arguments = sys.argv[1:]
    abi = 'itanium'
    if arguments[:1] == ['--abi'] and arguments[1:2] == ['microsoft']:
        abi, arguments = 'microsoft', arguments[2:]
    if len(arguments) != 1 or not os.path.isdir(arguments[0]):
        print(__doc__, file=sys.stderr)
        return 2
    folder, api_lines = arguments[0], read_lines(sys.stdin)
    releases = sorted((name for name in os.listdir(folder)
                       if re.fullmatch(r'\d+\.\d+\.\d+', name) and os.path.isdir(os.path.join(folder, name))),
                      key=version_key)
    if not releases:
        print(f'check_releases: no release folders in {folder}', file=sys.stderr)
        return 2
    apis = {release: '.'.join(release.split('.')[:2]) for release in releases}
    compared = [release for release in releases if api_lines.get(apis[release], (None,))[0]]
    jobs = {(api, pin): (sdk, pin, deps) for api, (pin, _, sdk, deps) in api_lines.items() if pin}
    jobs.update({release: (os.path.join(folder, release, 'include'), release, api_lines[apis[release]][3])
                 for release in compared})
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=min(os.cpu_count() or 1, 8)) as pool:
        flags = abi_flags(abi, work)
        results = dict(zip(jobs, pool.map(lambda job: facts(*job, flags), jobs.values())))
    failed = False
    for release in releases:
        if release not in compared:
            print(f'{release}: API {apis[release]} has no pinned release here; not compared')
            continue
        pin, oldest, _, _ = api_lines[apis[release]]
        if isinstance(results[(apis[release], pin)], str):
            print(f'check_releases: the pinned {pin} {results[(apis[release], pin)]}',
                  file=sys.stderr)
            return 2
        try:
            found = differences(results[(apis[release], pin)], results[release], abi)
        except Unreadable as line:
            found = [('refusal', f'cannot read this line of clang\'s layout dumps: {str(line).strip()}')]
        line, fails = verdict(release, pin, oldest, found)
        print(line)
        failed |= fails
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
