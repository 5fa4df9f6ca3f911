#pragma once

namespace devhost {

/// Whether the program's standard input is a person at a terminal rather than a file or a pipe.
bool inputIsTerminal();

/// Whether colours should go to standard output when the user left it to us: it is a terminal that shows them
/// and NO_COLOR is not set.
bool outputWantsColour();

}  // namespace devhost
