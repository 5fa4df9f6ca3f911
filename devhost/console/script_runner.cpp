#include "console/script_runner.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "console/arguments.h"
#include "console/columns.h"
#include "console/console_error.h"
#include "console/line_words.h"
#include "console/typed_line.h"
#include "session/action_error.h"
#include "text/visible_text.h"

namespace devhost {

struct ScriptRunner::Expectation {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    void (ScriptRunner::*check)(const std::string &arguments);
};

namespace {

/// The width of the help's first column.
constexpr std::size_t kUsageWidth = 35;

/// An expectation that did not hold: what was expected and what was seen.
class ExpectationFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void expectEqual(const std::string &what, const std::string &expected, const std::string &seen)
{
    if (expected != seen) {
        throw ExpectationFailed(what + ": expected \"" + escaped(expected) + "\", saw \"" + escaped(seen) + "\"");
    }
}

bool isCommentOrBlank(const std::string &line)
{
    const auto text = trimmed(line);
    return text.empty() || text.front() == '#';
}

/// Whether the text is a value the rule can hold, as WorldState::format writes it.
bool fitsRule(const WorldState::RuleValue &value, const std::string &text)
{
    if (std::holds_alternative<bool>(value)) {
        return text == "true" || text == "false";
    }
    // A rule of named choices takes any word; comparing it with the value tells whether it is the one held.
    if (std::holds_alternative<std::string>(value)) {
        return true;
    }
    const auto digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ScriptRunner::ScriptRunner(ConsoleSession &session, std::ostream &failures) : session_(session), failures_(failures) {}

const std::vector<ScriptRunner::Expectation> &ScriptRunner::expectations()
{
    static const std::vector<Expectation> all{
        {"expect-message", "NAME TEXT", "the last message NAME got is TEXT", &ScriptRunner::expectMessage},
        {"expect-error-message", "NAME TEXT", "... and it came as an error message", &ScriptRunner::expectErrorMessage},
        {"expect-message-contains", "NAME TEXT", "the last message NAME got holds TEXT",
         &ScriptRunner::expectMessageContains},
        {"expect-rule", "RULE VALUE", "the world's game rule has this value", &ScriptRunner::expectRule},
        {"expect-difficulty", "VALUE", "the world's difficulty, by name or 0 to 3", &ScriptRunner::expectDifficulty},
        {"expect-commands", "N", "the console ran N commands since the last expect-commands",
         &ScriptRunner::expectCommands},
        {"expect-form", "NAME", "NAME has a form open", &ScriptRunner::expectForm},
        {"expect-no-form", "NAME", "NAME has no form open", &ScriptRunner::expectNoForm},
        {"expect-error", "LINE", "the console refuses LINE with an error", &ScriptRunner::expectError},
    };
    return all;
}

bool ScriptRunner::run(LineReader &lines, const std::string &scriptName)
{
    for (std::size_t number = 1;; ++number) {
        try {
            const auto line = lines.read("devhost> ");
            const auto reported = session_.session().formsLeftOpen().total();
            if (!line) {
                return endsCleanly(reported, scriptName);
            }
            const bool goesOn = runLine(*line);
            if (!goesOn) {
                // The server stops at the quit, so what its plugin leaves behind fails that line.
                shutDown();
            }
            noFormLeftOpenSince(reported);
            if (!goesOn) {
                return nothingAfterQuit(lines, scriptName, number);
            }
        }
        catch (const ConsoleError &error) {
            session_.showError(error.what());
            sayFailed(where(scriptName, number) + visibleText(error.what()));
            return false;
        }
        catch (const ExpectationFailed &failure) {
            sayFailed(where(scriptName, number) + failure.what());
            return false;
        }
    }
}

void ScriptRunner::shutDown()
{
    // With standard output gone, the plugin's end is still seen where the failures go.
    session_.output().divertAfterFailure(failures_);
    session_.session().shutDown();
}

bool ScriptRunner::endsCleanly(std::size_t reported, const std::string &scriptName)
{
    shutDown();
    try {
        noFormLeftOpenSince(reported);
    }
    catch (const ExpectationFailed &failure) {
        sayFailed(visibleText(scriptName) + ": at its end: " + failure.what());
        return false;
    }
    return true;
}

void ScriptRunner::noFormLeftOpenSince(std::size_t reported)
{
    const auto &reports = session_.session().formsLeftOpen();
    std::string all;
    for (auto i = std::max(reported, reports.dropped()); i < reports.total(); ++i) {
        all += (all.empty() ? "" : "; ") + visibleText(reports[i - reports.dropped()]);
    }
    if (!all.empty()) {
        throw ExpectationFailed(all);
    }
}

bool ScriptRunner::nothingAfterQuit(LineReader &lines, const std::string &scriptName, std::size_t quitLine)
{
    for (auto number = quitLine + 1;; ++number) {
        std::optional<std::string> line;
        try {
            line = lines.next();
        }
        catch (const ConsoleError &) {
            line = "a line too long to read";
        }
        if (!line) {
            return true;
        }
        if (!isCommentOrBlank(*line)) {
            const auto message =
                "quit ends the script, but line " + std::to_string(number) + " follows it and would not run";
            session_.showError(message);
            sayFailed(where(scriptName, quitLine) + message);
            return false;
        }
    }
}

void ScriptRunner::sayFailed(const std::string &failure)
{
    // After the console's text before it, so that the two read in order where they go to one file.
    session_.output().finish();
    failures_ << failure << "\n";
}

std::string ScriptRunner::where(const std::string &scriptName, std::size_t number)
{
    return visibleText(scriptName) + ":" + std::to_string(number) + ": ";
}

std::string ScriptRunner::help()
{
    std::string text = "Script lines (--script), besides the console commands; NAME may be console, TEXT takes \\n:\n";
    for (const auto &expectation : expectations()) {
        text += helpRow(std::string(expectation.name) + " " + std::string(expectation.arguments), expectation.summary,
                        kUsageWidth);
    }
    return text + helpRow("# ...", "a comment; blank lines are skipped too", kUsageWidth) +
           "A script is a UTF-8 text file (a byte-order mark is skipped), lines of at most " +
           std::to_string(LineReader::kLongestLine) + " bytes;\nquit ends it and must be its last line.\n";
}

bool ScriptRunner::runLine(const std::string &line)
{
    checkTypedLine(line);
    const auto split = splitFirstWord(line);
    const auto &name = split.word;
    const auto &all = expectations();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Expectation &e) { return e.name == name; });
    if (found == all.end()) {
        return session_.run(line);
    }
    (this->*found->check)(split.rest);
    return true;
}

const HostPlayer &ScriptRunner::player(const std::string &name)
{
    try {
        return session_.session().player(name);
    }
    catch (const ActionError &error) {
        throw ConsoleError(error.what());
    }
}

const ChatLine &ScriptRunner::lastMessage(const std::string &name)
{
    const auto &received =
        name == HostSession::kConsoleWord ? session_.session().server().console().messages() : player(name).chat();
    if (received.empty()) {
        throw ExpectationFailed(name + " has received no message");
    }
    return received.back();
}

void ScriptRunner::expectMessage(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const auto expected = unescaped(args.rest("TEXT"));
    expectEqual(name + "'s last message", expected, lastMessage(name).text);
}

void ScriptRunner::expectErrorMessage(const std::string &arguments)
{
    expectMessage(arguments);
    const auto name = Arguments(arguments).word("NAME");
    if (!lastMessage(name).error) {
        throw ExpectationFailed(name + "'s last message came as an ordinary message, not as an error");
    }
}

void ScriptRunner::expectMessageContains(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const auto part = unescaped(args.rest("TEXT"));
    const auto &seen = lastMessage(name).text;
    if (seen.find(part) == std::string::npos) {
        throw ExpectationFailed(name + "'s last message: expected it to hold \"" + escaped(part) + "\", saw \"" +
                                escaped(seen) + "\"");
    }
}

void ScriptRunner::expectRule(const std::string &arguments)
{
    Arguments args(arguments);
    const auto rule = args.word("RULE");
    const auto expected = args.word("VALUE");
    args.end();
    const auto *value = session_.session().server().world().rule(rule);
    if (value == nullptr) {
        throw ConsoleError("the game has no rule called " + rule);
    }
    if (!fitsRule(*value, expected)) {
        throw ConsoleError("rule " + rule + " holds " +
                           (std::holds_alternative<bool>(*value) ? "true or false" : "a whole number") + ", not '" +
                           expected + "'");
    }
    expectEqual("rule " + rule, expected, WorldState::format(*value));
}

void ScriptRunner::expectDifficulty(const std::string &arguments)
{
    Arguments args(arguments);
    const auto expected = args.word("VALUE");
    args.end();
    const int difficulty = session_.session().server().world().difficulty();
    const bool byNumber = expected.size() == 1 && expected.front() >= '0' && expected.front() <= '3';
    bool byName = false;
    for (int level = 0; level <= 3; ++level) {
        byName = byName || expected == WorldState::difficultyName(level);
    }
    if (!byNumber && !byName) {
        throw ConsoleError("VALUE must be a difficulty, 0 to 3 or peaceful, easy, normal or hard, not '" + expected +
                           "'");
    }
    expectEqual("difficulty", expected, byNumber ? std::to_string(difficulty) : WorldState::difficultyName(difficulty));
}

void ScriptRunner::expectCommands(const std::string &arguments)
{
    Arguments args(arguments);
    const auto expected = args.wholeNumber("N");
    args.end();
    const auto &dispatched = session_.session().server().dispatched();
    const auto consoleName = session_.session().server().getCommandSender().getName();
    std::string ran;
    std::size_t count = 0;
    // Counted over all commands ever run; the record keeps only the latest, which is all a script looks back on.
    for (auto i = std::max(commandsSeen_, dispatched.dropped()); i < dispatched.total(); ++i) {
        if (dispatched[i - dispatched.dropped()].sender == consoleName) {
            ran += (count++ == 0 ? " (" : ", ") + dispatched[i - dispatched.dropped()].commandLine;
        }
    }
    commandsSeen_ = dispatched.total();
    if (count != expected) {
        throw ExpectationFailed("commands run as the console: expected " + std::to_string(expected) + ", saw " +
                                std::to_string(count) + (count > 0 ? ran + ")" : ""));
    }
}

void ScriptRunner::expectForm(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    if (player(name).openForm() == nullptr) {
        throw ExpectationFailed(name + " has no form open");
    }
}

void ScriptRunner::expectNoForm(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    if (player(name).openForm() != nullptr) {
        throw ExpectationFailed(name + " still has a form open");
    }
}

void ScriptRunner::expectError(const std::string &arguments)
{
    const auto line = Arguments(arguments).rest("LINE");
    try {
        session_.run(line);
    }
    catch (const ConsoleError &error) {
        session_.showError(error.what());
        return;
    }
    throw ExpectationFailed("the console carried out \"" + line + "\" without an error");
}

}  // namespace devhost
