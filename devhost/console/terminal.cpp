#include "console/terminal.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace devhost {

namespace {

bool isTerminal(std::FILE *stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

/// Windows consoles show ANSI colours only once asked to.
bool terminalShowsColour()
{
#ifdef _WIN32
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(output, &mode) != 0 && SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
#else
    return true;
#endif
}

/// NO_COLOR set to a text that is not empty.
bool colourRefused()
{
#ifdef _WIN32
    // The size a copy of the value takes with its terminating null: 0 when unset, 1 when empty.
    return GetEnvironmentVariableA("NO_COLOR", nullptr, 0) > 1;
#else
    const char *noColour = std::getenv("NO_COLOR");
    return noColour != nullptr && *noColour != '\0';
#endif
}

}  // namespace

bool personAtTerminal()
{
    return isTerminal(stdin) && isTerminal(stdout);
}

bool outputWantsColour()
{
    return !colourRefused() && isTerminal(stdout) && terminalShowsColour();
}

}  // namespace devhost
