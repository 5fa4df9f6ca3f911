#pragma once

namespace devhost {

/// What interrupts the console's wait for its next line: the session asked to stop (by SIGINT, SIGQUIT, SIGTERM or
/// SIGHUP, or by the program when its output fails) and, at a terminal, a change of the terminal's size, a Ctrl-Z and
/// the program continued after a stop. The signal handlers
/// only note the signal and write a byte to a pipe; whoever waits for input watches that pipe's read end.

/// Catches SIGINT, SIGQUIT, SIGTERM and SIGHUP (each unless it was ignored when the program started, as nohup ignores
/// SIGHUP) and SIGWINCH, and ignores SIGPIPE, so that a closed output is a write error rather than the end of the
/// program. A second stop signal of the same kind ends the program at once. Call it at start, before any other thread
/// runs.
void catchInterruptions();

/// Asks the session to stop, from any thread.
void requestStop();
/// Whether the session was asked to stop.
[[nodiscard]] bool stopRequested();
/// The signal that asked the session to stop, or 0.
[[nodiscard]] int stopSignal();

/// Readable when there is something to look at: a stop, or a resize; -1 where there is no such descriptor.
[[nodiscard]] int interruptionDescriptor();
/// Empties the descriptor.
void drainInterruptions();
/// Whether the terminal's size changed since the last call.
bool takeResize();

/// Catches SIGTSTP (unless it was ignored at start) and SIGCONT, for the line editor, which gives the terminal back
/// before the program stops and takes it again once continued.
void catchSuspension();
/// Whether SIGTSTP came since the last call.
bool takeSuspension();
/// Stops the program as SIGTSTP does by default; returns once it is continued.
void suspendNow();
/// Whether the program was continued after a stop since the last call.
bool takeContinuation();

}  // namespace devhost
