#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console_error.h"
#include "console/console_session.h"
#include "console/interruptions.h"
#include "console/line_reader.h"
#include "console/script_file.h"
#include "console/script_runner.h"
#include "console/stoppable_input.h"
#include "console/terminal.h"
#include "server/framework_version.h"
#include "server/game_version.h"
#include "session/action_error.h"
#include "session/host_session.h"
#include "session/versioned_mutex.h"
#include "text/visible_text.h"
#include "web/web_page.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace devhost {

namespace {

constexpr std::string_view kUsage =
    "usage: devhost PLUGIN_LIBRARY [--script FILE|-] [--color=auto|always|never] [--web [ADDRESS:]PORT]\n"
    "               [--game-version VERSION] [--framework-version VERSION]\n"
    "  --web also serves a live web page of the session, on the loopback address unless told otherwise;\n"
    "  port 0 takes any free port\n"
    "  --game-version: the game release the server runs, MINOR.PATCH (26.33) or 1.MINOR.PATCH (1.21.124);\n"
    "  by default the release of the framework the SDK is pinned at\n"
    "  --framework-version: the framework release the server is, as Server::getVersion() gives it: MAJOR.MINOR.PATCH\n"
    "  of the SDK's API, and a pre-release, post-release, development or local part as Python's packages write them\n"
    "  (0.10.2rc1, 0.10.19.dev3+g1a2b3c4); by default the release the SDK names\n";

struct Options {
    std::string library;
    std::optional<std::string> script;
    std::string colour = "auto";
    std::optional<std::string> web;
    GameRelease release = pinnedGameRelease();
    FrameworkVersion framework = FrameworkVersion::pinned();
};

/// Nothing when the command line is not understood; std::invalid_argument for an option given more than once, as
/// which of the two was meant is not the dev host's to guess.
std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    std::set<std::string_view> given;
    const auto once = [&](std::string_view option) {
        if (!given.insert(option).second) {
            throw std::invalid_argument(std::string(option) + " is given more than once");
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--script" && i + 1 < argc) {
            once(argument);
            options.script = argv[++i];
        }
        else if (argument == "--web" && i + 1 < argc) {
            once(argument);
            options.web = argv[++i];
        }
        else if (argument == "--game-version" && i + 1 < argc) {
            once(argument);
            options.release = parseGameRelease(argv[++i]);
        }
        else if (argument == "--framework-version" && i + 1 < argc) {
            once(argument);
            options.framework = FrameworkVersion::parse(argv[++i]);
        }
        else if (argument.rfind("--color=", 0) == 0) {
            once("--color");
            options.colour = argument.substr(argument.find('=') + 1);
        }
        else if (options.library.empty() && argument.rfind("--", 0) != 0) {
            options.library = argument;
        }
        else {
            return std::nullopt;
        }
    }
    const bool knownColour = options.colour == "auto" || options.colour == "always" || options.colour == "never";
    if (options.library.empty() || !knownColour) {
        return std::nullopt;
    }
    return options;
}

bool wantsColour(const std::string &choice)
{
    return choice == "always" || (choice == "auto" && outputWantsColour());
}

/// Shuts the server down while the console still listens, however the session ends, after the page has stopped.
class ShutDownAtEnd {
public:
    explicit ShutDownAtEnd(HostSession &session) : session_(session) {}
    ~ShutDownAtEnd()
    {
        session_.shutDown();
    }
    ShutDownAtEnd(const ShutDownAtEnd &) = delete;
    ShutDownAtEnd &operator=(const ShutDownAtEnd &) = delete;

private:
    HostSession &session_;
};

/// What a shell reports for a program that SIGPIPE ended.
constexpr int kClosedPipeStatus = 141;

/// The program's standard input, which ends when the session is asked to stop.
std::istream &standardInput()
{
    static StoppableInput buffer(0);
    static std::istream input(&buffer);
    return input;
}

int runScript(ConsoleSession &session, const std::string &script, VersionedMutex &hostMutex)
{
    std::ifstream file;
    if (script != "-") {
        try {
            file = openScript(script);
        }
        catch (const ConsoleError &error) {
            std::cerr << "devhost: " << error.what() << "\n";
            return 2;
        }
    }
    LineReader lines(script == "-" ? standardInput() : file, session.output(), false, &hostMutex);
    ScriptRunner runner(session, std::cerr);
    return runner.run(lines, script == "-" ? "stdin" : script) ? 0 : 1;
}

/// 0, or 1 when the input ended on a line that could not be read.
int runConsole(ConsoleSession &session, VersionedMutex &hostMutex)
{
    session.showHint();
    const bool interactive = personAtTerminal();
    LineReader lines(standardInput(), session.output(), interactive, &hostMutex);
    int status = 0;
    for (;;) {
        std::optional<std::string> line;
        try {
            line = lines.read("devhost> ");
        }
        catch (const ConsoleError &error) {
            session.showError(error.what());
            // A file or a pipe ends there; a person at a terminal goes on.
            status = interactive ? status : 1;
            continue;
        }
        if (!line) {
            return status;
        }
        try {
            if (!session.run(*line)) {
                return status;
            }
        }
        catch (const ConsoleError &error) {
            session.showError(error.what());
        }
    }
}

/// The status the session ended with: a failed script or an unreadable line keeps its own; a stop signal gives
/// 128 and its number, as a shell reports a program that signal ended; an output that failed gives 141 for a closed
/// pipe, as if SIGPIPE had ended the program, and 1 for any other error. When the output failed, the session's end
/// (the plugin disabled) goes to standard error, after a line that says so.
int endStatus(int ran, ConsoleOutput &output)
{
    output.finish();
    const int failure = output.failure();
    output.divertAfterFailure(std::cerr);
    if (ran != 0) {
        return ran;
    }
    if (stopSignal() != 0) {
        return 128 + stopSignal();
    }
    if (failure != 0) {
        return failure == EPIPE ? kClosedPipeStatus : 1;
    }
    return 0;
}

bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            return true;
        }
    }
    return false;
}

/// A standard descriptor closed at start would be taken by the first file the program opens (a pipe of its own):
/// it is /dev/null instead.
void openClosedStandardDescriptors()
{
#ifndef _WIN32
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(descriptor, F_GETFD) < 0 && errno == EBADF) {
            // The lowest free descriptor: this one, as those before it are open.
            open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        }
    }
#endif
}

}  // namespace

/// The program, in the dev host's names.
int run(int argc, char **argv)
{
    openClosedStandardDescriptors();
    const bool askedForHelp = asksForHelp(argc, argv);
    std::optional<Options> options;
    try {
        options = parseOptions(argc, argv);
    }
    catch (const std::invalid_argument &error) {
        if (!askedForHelp) {
            std::cerr << "devhost: " << visibleText(error.what()) << "\n";
        }
    }
    if (!options || askedForHelp) {
        (askedForHelp ? std::cout : std::cerr) << kUsage << "\n"
                                               << ConsoleSession::help() << "\n"
                                               << ScriptRunner::help();
        return askedForHelp ? 0 : 2;
    }
    // Before any thread starts, so that every thread leaves the signals to the handlers.
    catchInterruptions();
    if (!options->script && personAtTerminal()) {
        LineReader::useUtf8Characters();
    }
    try {
        HostSession session(options->library, options->release, options->framework);
        ConsoleSession console(session, std::cout, TextStyle(wantsColour(options->colour)));
        // Whatever the terminal takes, the page and its actions go on. Standard error no longer flushes standard
        // output first, which only the console's own thread writes now.
        std::cerr.tie(nullptr);
        console.output().writeFromOwnThread();
        // A session at the console ends when its output fails; a script runs to its end, for its verdict.
        if (!options->script) {
            console.output().whenFailing(requestStop);
        }
        const ShutDownAtEnd shutDown(session);
        VersionedMutex hostMutex;
        std::unique_ptr<WebPage, StopWebPage> page;
        if (options->web) {
            // The console's output is the one writer of standard output, so that it knows when that fails.
            std::ostringstream where;
            page = serveWebPage(session, hostMutex, *options->web, where);
            console.output().write(where.str());
        }
        // The console's thread holds the host's mutex, except while it waits for a line; the page acts in between.
        std::unique_lock<VersionedMutex> consoleLock(hostMutex);
        const int ran =
            options->script ? runScript(console, *options->script, hostMutex) : runConsole(console, hostMutex);
        consoleLock.unlock();
        return endStatus(ran, console.output());
    }
    // The reasons hold the path or the address as typed.
    catch (const ActionError &error) {
        std::cerr << "devhost: " << visibleText(error.what()) << "\n";
        return 2;
    }
    catch (const WebError &error) {
        std::cerr << "devhost: " << visibleText(error.what()) << "\n";
        return 2;
    }
}

}  // namespace devhost

int main(int argc, char **argv)
{
    return devhost::run(argc, argv);
}
