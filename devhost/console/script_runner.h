#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "console/console_session.h"
#include "console/line_reader.h"

namespace devhost {

/// Script mode: the console's lines read from a file, with expect- lines that check what the players, the
/// console and the world see. The first line that fails ends the script; so does quit, which must be its last line.
/// The script's end stops the server; a form the plugin still leaves open as it is disabled, there or at a reload,
/// fails the line that disabled it.
class ScriptRunner {
public:
    ScriptRunner(ConsoleSession &session, std::ostream &failures);

    /// Runs every line; false when one could not be carried out or an expectation did not hold, which is then
    /// reported with the script's name and the line's number.
    bool run(LineReader &lines, const std::string &scriptName);

    /// Every expect- line with its arguments and what it checks.
    [[nodiscard]] static std::string help();

private:
    struct Expectation;
    static const std::vector<Expectation> &expectations();

    /// Stops the server, at a quit or the end of the input.
    void shutDown();
    /// At the end of the input the server stops: true when its plugin left no form open since `reported` reports,
    /// else the failure, naming them.
    bool endsCleanly(std::size_t reported, const std::string &scriptName);
    /// Throws ExpectationFailed naming each form the plugin left open since `reported` reports.
    void noFormLeftOpenSince(std::size_t reported);
    /// After a quit on line quitLine: true when only comments and blanks follow, else the failure, naming it.
    bool nothingAfterQuit(LineReader &lines, const std::string &scriptName, std::size_t quitLine);
    /// Writes a failure, a line, where the failures go.
    void sayFailed(const std::string &failure);
    /// "script:line: ", the script's name shown as characters.
    static std::string where(const std::string &scriptName, std::size_t number);
    /// Carries out one line, an expectation or a console command.
    bool runLine(const std::string &line);
    const HostPlayer &player(const std::string &name);
    const ChatLine &lastMessage(const std::string &name);

    void expectMessage(const std::string &arguments);
    void expectErrorMessage(const std::string &arguments);
    void expectMessageContains(const std::string &arguments);
    void expectRule(const std::string &arguments);
    void expectDifficulty(const std::string &arguments);
    void expectCommands(const std::string &arguments);
    void expectForm(const std::string &arguments);
    void expectNoForm(const std::string &arguments);
    void expectError(const std::string &arguments);

    ConsoleSession &session_;
    std::ostream &failures_;
    /// How many commands the server had run, ever, when the last expect-commands line looked.
    std::size_t commandsSeen_ = 0;
};

}  // namespace devhost
