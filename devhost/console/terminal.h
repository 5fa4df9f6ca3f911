#pragma once

namespace devhost {

/// Whether a person at a terminal both types the input and reads the output, rather than a file or a pipe taking
/// either (`devhost LIB | tee session.log`): only then are lines edited.
bool personAtTerminal();

/// Whether colours should go to standard output when the user left it to us: it is a terminal that shows them
/// and NO_COLOR is not set.
bool outputWantsColour();

}  // namespace devhost
