#!/usr/bin/env python3
"""The dev host's end without a terminal: SIGINT, SIGQUIT, SIGTERM and SIGHUP end the session as quit does (the
plugin disabled, status 128 and the signal's number), with and without the web page; a standard output that is a
closed pipe or a full device ends it too (status 141 for the closed pipe, 1 otherwise), its end written to standard
error, while one closed at start is /dev/null; a failed script keeps its status 1 whatever happens to its output;
piped into a reader that leaves early (as head -1 does) the dev host never dies of SIGPIPE, and its end reaches one
output or the other.
Each case runs many times, to catch a signal or a closed pipe that lands at a bad moment."""
import os
import signal
import subprocess
import sys
import tempfile

DEVHOST, LIBRARY = sys.argv[1], sys.argv[2]
RUNS = 20
DISABLED = b"[Tavrin] Tavrin by Varnok Disabled!"
NOT_WRITTEN = b"devhost: standard output could not be written ("
failures = []


def check(case, condition, detail):
    if not condition:
        failures.append(f"{case}: {detail}")


def script(lines):
    handle = tempfile.NamedTemporaryFile("w", suffix=".devhost", delete=False)
    handle.write("".join(line + "\n" for line in lines))
    handle.close()
    return handle.name


PASSING = script(["rules", "players", "rule spawnradius"])
FAILING = script(["rules", "players", "expect-rule keepinventory true", "rules"])
SCRIPTS = {"a passing script": (PASSING, 0), "a failing script": (FAILING, 1)}


def devhost(*arguments, **options):
    # Like a shell, the child starts with SIGPIPE at its default.
    return subprocess.Popen([DEVHOST, LIBRARY, "--color=never", *arguments], restore_signals=True, **options)


def finished(case, process, failure):
    """What the process wrote, once it ended within a generous deadline; None, the failure noted, if it did not."""
    try:
        return process.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
        process.communicate()
        check(case, False, failure)
        return None


def closed_pipe_output():
    """A pipe whose reader is gone before the dev host starts: its first write fails."""
    reader, writer = os.pipe()
    os.close(reader)
    return writer


def ended_on_standard_error(case, errors, expected_error):
    check(case, NOT_WRITTEN + expected_error.encode() in errors, f"no word of the failed output: {errors!r}")
    check(case, DISABLED in errors, f"the plugin's end is not on standard error: {errors!r}")


def output_cases():
    for name, (path, script_status) in SCRIPTS.items():
        for kind, expected, error in (("a closed pipe", 141, "Broken pipe"),
                                      ("/dev/full", 1, "No space left on device")):
            for run in range(RUNS):
                case = f"{name} to {kind} (run {run + 1})"
                target = closed_pipe_output() if kind == "a closed pipe" else os.open("/dev/full", os.O_WRONLY)
                process = devhost("--script", path, stdout=target, stderr=subprocess.PIPE)
                os.close(target)
                _, errors = process.communicate(timeout=60)
                want = script_status or expected
                check(case, process.returncode == want, f"exit status {process.returncode}, expected {want}")
                ended_on_standard_error(case, errors, error)
        # No standard output at all: it is /dev/null, and nothing fails.
        case = f"{name} with standard output closed"
        process = devhost("--script", path, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          preexec_fn=lambda: os.close(1))
        _, errors = process.communicate(timeout=60)
        check(case, process.returncode == script_status, f"exit status {process.returncode}, expected {script_status}")
        check(case, NOT_WRITTEN not in errors, f"a closed standard output failed: {errors!r}")


def read_and_leave(process, enough):
    """Reads until `enough` says that what was read is enough, then closes the pipe. The dev host is held still while
    the rest of what it wrote is taken from the pipe and the pipe is closed, so that all it wrote to standard output
    before that moment is known, whenever the moment falls."""
    descriptor = process.stdout.fileno()
    taken = b""
    while not enough(taken):
        chunk = os.read(descriptor, 4096)
        if not chunk:
            break
        taken += chunk
    process.send_signal(signal.SIGSTOP)
    if process.returncode is None:
        # Stopped, or ended since; left for wait() to collect.
        os.waitid(os.P_PID, process.pid, os.WSTOPPED | os.WEXITED | os.WNOWAIT)
    os.set_blocking(descriptor, False)
    try:
        while chunk := os.read(descriptor, 65536):
            taken += chunk
    except BlockingIOError:
        pass
    process.stdout.close()
    process.send_signal(signal.SIGCONT)
    return taken


def shown_before_the_end(path):
    """What the script shows on standard output before the plugin's end."""
    shown = devhost("--script", path, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).communicate(timeout=60)[0]
    return shown[:shown.index(DISABLED)]


def early_reader_cases():
    """A reader that leaves after the first line, as head -1 does, and one that leaves just before the plugin's
    end: the dev host never dies of SIGPIPE, and whenever the reader left the end reaches one output or the other."""
    for name, (path, script_status) in SCRIPTS.items():
        before_end = len(shown_before_the_end(path))
        readers = {"after one line": lambda taken: b"\n" in taken,
                   "just before the plugin's end": lambda taken: len(taken) >= before_end}
        for reader, enough in readers.items():
            for run in range(RUNS):
                case = f"{name} piped into a reader that leaves {reader} (run {run + 1})"
                process = devhost("--script", path, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                shown = read_and_leave(process, enough)
                errors = process.stderr.read()
                process.wait(timeout=60)
                check(case, process.returncode >= 0, f"ended by signal {-process.returncode}")
                check(case, shown.startswith(b"plugin "), f"the first line read is {shown[:80]!r}")
                allowed = {1} if script_status else {0, 141}
                check(case, process.returncode in allowed,
                      f"exit status {process.returncode}, expected one of {allowed}")
                check(case, DISABLED in shown + errors, f"the plugin's end is on neither output: {errors!r}")
                if process.returncode == 141 or DISABLED not in shown:
                    check(case, NOT_WRITTEN + b"Broken pipe" in errors, f"no word of the failed output: {errors!r}")


def console_with_closed_output():
    """At the console (no script) a failed output ends the session, though its input never ends."""
    for run in range(RUNS):
        case = f"the console to a closed pipe, its input open (run {run + 1})"
        target = closed_pipe_output()
        process = devhost(stdin=subprocess.PIPE, stdout=target, stderr=subprocess.PIPE)
        os.close(target)
        ended = finished(case, process, "the session went on after its output failed")
        if ended is None:
            continue
        errors = ended[1]
        check(case, process.returncode == 141, f"exit status {process.returncode}, expected 141")
        ended_on_standard_error(case, errors, "Broken pipe")


def signal_cases():
    modes = {"a script from standard input": ["--script", "-"], "the console from a pipe": [],
             "the console with the web page": ["--web", "0"]}
    for mode, arguments in modes.items():
        for number in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP):
            for run in range(RUNS):
                case = f"{signal.Signals(number).name} to {mode} (run {run + 1})"
                process = devhost(*arguments, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                # Ready once the plugin is enabled; its input stays open, so only the signal can end the session.
                shown = b""
                while b"Enabled!" not in shown:
                    line = process.stdout.readline()
                    if not line:
                        break
                    shown += line
                process.send_signal(number)
                ended = finished(case, process, "the dev host did not end")
                if ended is None:
                    continue
                rest, errors = ended
                expected = 128 + number
                check(case, process.returncode == expected, f"exit status {process.returncode}, expected {expected}")
                check(case, DISABLED in rest, f"the plugin was not disabled: {rest!r} {errors!r}")


try:
    output_cases()
    early_reader_cases()
    console_with_closed_output()
    signal_cases()
finally:
    os.unlink(PASSING)
    os.unlink(FAILING)
if failures:
    print("\n".join(failures[:40]))
    print(f"{len(failures)} failures")
    sys.exit(1)
print("signals and pipes: passed")
