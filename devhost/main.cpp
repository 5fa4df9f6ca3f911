#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_error.h"
#include "console/console_session.h"
#include "console/line_reader.h"
#include "console/script_runner.h"
#include "console/terminal.h"
#include "loader/load_error.h"
#include "session/host_session.h"
#include "session/host_turns.h"
#include "web/web_page.h"

namespace {

constexpr std::string_view kUsage =
    "usage: devhost PLUGIN_LIBRARY [--script FILE|-] [--color=auto|always|never] [--web [ADDRESS:]PORT]\n"
    "  --web also serves a live web page of the session, on the loopback address unless told otherwise;\n"
    "  port 0 takes any free port\n";

struct Options {
    std::string library;
    std::optional<std::string> script;
    std::string colour = "auto";
    std::optional<std::string> web;
};

/// Nothing when the command line is not understood.
std::optional<Options> parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--script" && i + 1 < argc) {
            options.script = argv[++i];
        }
        else if (argument == "--web" && i + 1 < argc) {
            options.web = argv[++i];
        }
        else if (argument.rfind("--color=", 0) == 0) {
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

int runScript(ConsoleSession &session, const std::string &script, HostTurns &turns)
{
    std::ifstream file;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "devhost: cannot read " << script << "\n";
            return 2;
        }
    }
    LineReader lines(script == "-" ? std::cin : file, std::cout, false, &turns);
    ScriptRunner runner(session, std::cerr);
    return runner.run(lines, script == "-" ? "stdin" : script) ? 0 : 1;
}

void runConsole(ConsoleSession &session, HostTurns &turns)
{
    session.showHint();
    LineReader lines(std::cin, std::cout, inputIsTerminal(), &turns);
    while (const auto line = lines.read("devhost> ")) {
        try {
            if (!session.run(*line)) {
                return;
            }
        }
        catch (const ConsoleError &error) {
            session.showError(error.what());
        }
    }
}

}  // namespace

int main(int argc, char **argv)
{
    const auto options = parseOptions(argc, argv);
    if (!options) {
        const bool askedForHelp =
            argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h");
        (askedForHelp ? std::cout : std::cerr) << kUsage << "\n"
                                               << ConsoleSession::help() << "\n"
                                               << ScriptRunner::help();
        return askedForHelp ? 0 : 2;
    }
    try {
        HostSession session(options->library);
        ConsoleSession console(session, std::cout, TextStyle(wantsColour(options->colour)));
        const ShutDownAtEnd shutDown(session);
        HostTurns turns;
        std::unique_ptr<WebPage> page;
        if (options->web) {
            page = serveWebPage(session, turns, *options->web, std::cout);
        }
        // The console's thread holds the host, except while it waits for a line; the page acts in between.
        const std::unique_lock<HostTurns> consoleTurn(turns);
        if (options->script) {
            return runScript(console, *options->script, turns);
        }
        runConsole(console, turns);
    }
    catch (const LoadError &error) {
        std::cerr << "devhost: " << error.what() << "\n";
        return 2;
    }
    catch (const WebError &error) {
        std::cerr << "devhost: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
