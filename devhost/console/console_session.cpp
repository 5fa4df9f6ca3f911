#include "console/console_session.h"

#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "client/button_form.h"
#include "console/arguments.h"
#include "console/columns.h"
#include "console/console_error.h"
#include "console/form_view.h"
#include "console/line_words.h"
#include "console/typed_line.h"
#include "server/game_version.h"
#include "session/action_error.h"
#include "session/event_words.h"

namespace devhost {

struct ConsoleSession::Command {
    std::string_view name;
    std::string_view arguments;
    std::string_view summary;
    std::function<void(ConsoleSession &, const std::string &arguments)> carryOut;
};

namespace {

/// The text, when it is decimal digits: a number's, as the word given says.
std::string digits(const char *word, const char *whose, const std::string &text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw ConsoleError(std::string(word) + " must be " + whose + " number, not '" + text + "'");
    }
    return text;
}

/// The width of the help's first column.
constexpr std::size_t kUsageWidth = 26;

}  // namespace

const std::vector<ConsoleSession::Command> &ConsoleSession::commands()
{
    static const std::vector<Command> all{
        {"/", "LINE", "run a command line as the current player, as typed in the game", &ConsoleSession::runAsCurrent},
        {"as", "NAME LINE", "run a command line as that player", &ConsoleSession::runAsNamed},
        {"console", "LINE", "run a command line as the server's console", &ConsoleSession::runAsConsole},
        {"form", "NAME", "show the player's open form, control by control or button by button", &ConsoleSession::form},
        {"set", "NAME CONTROL VALUE",
         "move a control of the prepared answer; CONTROL is its index or words of its label", &ConsoleSession::set},
        {"submit", "NAME", "send the prepared answer, as the player's submit button", &ConsoleSession::submit},
        {"press", "NAME BUTTON", "press a button of the player's action or message form", &ConsoleSession::press},
        {"close", "NAME", "close the player's form without answering", &ConsoleSession::close},
        {"answer", "NAME JSON", "send a raw answer, as a client would (the server takes JSON only)",
         &ConsoleSession::sendAnswer},
        {"chat", "NAME", "every message the player has received", &ConsoleSession::chat},
        {"join", "NAME [op]", "a player joins, as an operator with op", &ConsoleSession::join},
        {"leave", "NAME", "the player leaves", &ConsoleSession::leave},
        {"op", "NAME", "make the player an operator",
         [](ConsoleSession &s, const std::string &a) { s.setOperator(a, true); }},
        {"deop", "NAME", "take operator status away",
         [](ConsoleSession &s, const std::string &a) { s.setOperator(a, false); }},
        {"grant", "NAME PERMISSION", "give the player a permission",
         [](ConsoleSession &s, const std::string &a) { s.setPermission(a, true); }},
        {"revoke", "NAME PERMISSION", "take a permission away, operator or not",
         [](ConsoleSession &s, const std::string &a) { s.setPermission(a, false); }},
        {"players", "", "who is here", &ConsoleSession::players},
        {"use", "NAME", "make the player the current one, for / lines", &ConsoleSession::use},
        {"rules", "", "the game release, the world's difficulty and game rules", &ConsoleSession::rules},
        {"rule", "NAME", "one game rule's value", &ConsoleSession::rule},
        {"reload", "", "disable and unload the plugin, then load its file again", &ConsoleSession::reload},
        {"help", "", "this list", &ConsoleSession::showHelp},
    };
    return all;
}

ConsoleSession::ConsoleSession(HostSession &session, std::ostream &out, TextStyle style)
    : out_(out), style_(style), currentPlayer_(HostSession::kFirstPlayer), session_(session),
      listening_(session.listen([this](const HostOrSessionEvent &event) { onEvent(event); }))
{
    show(session_.pluginDescription());
    for (const auto &event : session_.events()) {
        onEvent(event);
    }
}

ConsoleSession::~ConsoleSession() = default;

bool ConsoleSession::run(const std::string &line)
{
    checkTypedLine(line);
    try {
        return carryOut(line);
    }
    catch (const ActionError &error) {
        const bool unknownPlayer = error.problem() == ActionError::Problem::NoSuchPlayer;
        throw ConsoleError(std::string(error.what()) + (unknownPlayer ? " (players lists them)" : ""));
    }
}

bool ConsoleSession::carryOut(const std::string &line)
{
    const auto text = trimmed(line);
    if (text.empty() || text.front() == '#') {
        return true;
    }
    if (text.front() == '/') {
        runAsCurrent(text);
        return true;
    }
    const auto split = splitFirstWord(text);
    const auto &name = split.word;
    if (name == "quit") {
        Arguments(split.rest).end();
        return false;
    }
    const auto &all = commands();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Command &c) { return c.name == name; });
    if (found == all.end() || name == "/") {
        throw ConsoleError("unknown command '" + name + "' (help lists them)");
    }
    found->carryOut(*this, split.rest);
    return true;
}

void ConsoleSession::showHint()
{
    // Drawn from what the loaded plugin declares, so that any plugin is greeted with its own commands.
    const std::string player = HostSession::kFirstPlayer;
    auto rows = session_.pluginCommands();
    for (auto &[usage, summary] : rows) {
        summary = player + " runs /" + usage + ": " + summary;
        usage = "/" + usage;
    }
    rows.insert(rows.end(), {{"form " + player, "look at a form " + player + " gets: every control with its index"},
                             {"set " + player + " CONTROL VALUE",
                              "move a control, by its index or words of its label (press " + player + " N: a button)"},
                             {"submit " + player, "answer the form (close " + player + " cancels it)"},
                             {"rules", "the world's rules now"},
                             {"help", "every command;  quit ends the session"}});
    std::string text = "§7" + player + ", an operator, is here. To try the plugin:§r\n";
    for (const auto &[usage, summary] : rows) {
        text += helpRow(usage, summary, kUsageWidth);
    }
    text.pop_back();
    show(text);
}

void ConsoleSession::showError(const std::string &message)
{
    // Errors quote what was typed; it shows as typed, codes and all.
    show("§cerror: " + typed(message) + "§r");
}

ConsoleOutput &ConsoleSession::output()
{
    return out_;
}

HostSession &ConsoleSession::session()
{
    return session_;
}

std::string ConsoleSession::help()
{
    std::string text = "Console commands (NAME is a player's name, in double quotes when it holds a space):\n";
    for (const auto &command : commands()) {
        const auto usage =
            std::string(command.name) + (command.name == "/" ? "" : " ") + std::string(command.arguments);
        text += helpRow(usage, command.summary, kUsageWidth);
    }
    return text + helpRow("quit", "end the session (so does the end of the input)", kUsageWidth) +
           "Lines starting with # are comments. Scripts (--script FILE) also take expect- lines: devhost --help.\n" +
           Arguments::grammar();
}

void ConsoleSession::show(const ShownText &text)
{
    out_.write(style_.render(text) + "\n");
}

void ConsoleSession::onEvent(const HostOrSessionEvent &event)
{
    // Names and answers as they were typed, "§" codes and all; everything else as the game shows it.
    const auto words = eventWords(event);
    if (!words.lead.empty()) {
        show(hangingLines(words.lead, words.joined()));
        return;
    }
    ShownText shown("");
    for (const auto &part : words.text) {
        shown = shown + (part.typed ? typed(part.text) : ShownText(part.text));
    }
    show(shown);
}

void ConsoleSession::join(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const bool op = !args.empty();
    if (op && args.word("op") != "op") {
        throw ConsoleError("join takes op or nothing after the name");
    }
    args.end();
    session_.join(name, op);
    if (currentPlayer_.empty()) {
        currentPlayer_ = name;
    }
}

void ConsoleSession::leave(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = session_.player(args.word("NAME")).getName();
    args.end();
    session_.leave(name);
    if (currentPlayer_ == name) {
        const auto here = session_.server().players();
        currentPlayer_ = here.empty() ? "" : here.front()->getName();
    }
}

void ConsoleSession::setOperator(const std::string &arguments, bool op)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    session_.setOperator(name, op);
}

void ConsoleSession::setPermission(const std::string &arguments, bool held)
{
    Arguments args(arguments);
    const auto name = session_.player(args.word("NAME")).getName();
    const auto permission = args.word("PERMISSION");
    args.end();
    session_.setPermission(name, permission, held);
}

void ConsoleSession::players(const std::string &arguments)
{
    Arguments(arguments).end();
    const auto here = session_.server().players();
    if (here.empty()) {
        show("§7nobody is here§r");
    }
    for (const auto *present : here) {
        const auto name = present->getName();
        const auto held = present->heldForms();
        const auto forms = held == 0 ? "" : held == 1 ? ", form open" : ", " + std::to_string(held) + " forms open";
        // The name as it is typed, "§" codes and all, so that "§cRed" and "Red" tell apart.
        show("  " + typed(name) + (present->isOp() ? ", operator" : "") + forms +
             (name == currentPlayer_ ? ", current" : ""));
    }
}

void ConsoleSession::use(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = session_.player(args.word("NAME")).getName();
    args.end();
    currentPlayer_ = name;
    show("§7/ lines run as " + typed(name) + " now§r");
}

void ConsoleSession::runAsCurrent(const std::string &line)
{
    if (currentPlayer_.empty()) {
        throw ConsoleError("nobody is here to run it; join NAME first");
    }
    session_.runAsPlayer(currentPlayer_, line);
}

void ConsoleSession::runAsNamed(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = session_.player(args.word("NAME")).getName();
    session_.runAsPlayer(name, args.rest("LINE"));
}

void ConsoleSession::runAsConsole(const std::string &arguments)
{
    session_.runAsConsole(Arguments(arguments).rest("LINE"));
}

void ConsoleSession::chat(const std::string &arguments)
{
    Arguments args(arguments);
    const auto &target = session_.player(args.word("NAME"));
    args.end();
    if (target.chat().empty()) {
        show("§7" + typed(target.getName()) + " has received no message§r");
    }
    for (const auto &line : target.chat()) {
        onEvent(HostEvent{HostEvent::Kind::Message, target.getName(), line.text, line.error});
    }
}

void ConsoleSession::form(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    if (const auto buttons = buttonForm(session_.openForm(name))) {
        show(formView(name, *buttons));
        return;
    }
    show(formView(name, session_.openModalForm(name), session_.answer(name)));
}

void ConsoleSession::press(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const auto button = args.word("BUTTON");
    args.end();
    session_.press(name, HostSession::buttonIndex(digits("BUTTON", "a button's", button)));
}

void ConsoleSession::set(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const auto control = args.word("CONTROL");
    const auto value = args.word("VALUE");
    args.end();
    const auto index = session_.control(name, control);
    const auto shown = session_.set(name, index, value);
    show("§7" + typed(name) + "'s answer: control " + std::to_string(index) + " = §r" + shown + "§r");
}

void ConsoleSession::submit(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    session_.send(name, session_.answer(name).text());
}

void ConsoleSession::close(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    session_.close(name);
}

void ConsoleSession::sendAnswer(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    const auto text = args.rest("JSON");
    session_.send(name, text);
}

void ConsoleSession::rules(const std::string &arguments)
{
    Arguments(arguments).end();
    const auto &server = session_.server();
    const auto &world = server.world();
    const WorldState fresh(world.ruleSet());
    show("§7game release§r " + releaseName(server.release()) + " §7(Server::getMinecraftVersion() gives \"" +
         server.getMinecraftVersion() + "\")§r");
    show("§7framework release§r " + server.getVersion() + " §7(Server::getVersion())§r");
    show("§7difficulty§r " + WorldState::difficultyName(world.difficulty()) + " (" +
         std::to_string(world.difficulty()) + ")" + (world.difficulty() != fresh.difficulty() ? " §e*§r" : ""));
    std::string row;
    std::size_t inRow = 0;
    for (const auto &[name, value] : world.rules()) {
        const bool changed = value != fresh.rules().at(name);
        row += "  §7" + padded(name, 27) + "§r " + (changed ? "§e" : "") + padded(WorldState::format(value), 6) +
               (changed ? "*§r" : " ");
        if (++inRow == 2) {
            show(row);
            row.clear();
            inRow = 0;
        }
    }
    if (!row.empty()) {
        show(row);
    }
    show("§7(§e*§7: not the game's default)§r");
}

void ConsoleSession::rule(const std::string &arguments)
{
    Arguments args(arguments);
    const auto name = args.word("NAME");
    args.end();
    const auto *value = session_.server().world().rule(name);
    if (value == nullptr) {
        throw ConsoleError("the game has no rule called " + name);
    }
    show(name + " = " + WorldState::format(*value));
}

void ConsoleSession::reload(const std::string &arguments)
{
    Arguments(arguments).end();
    try {
        session_.reload();
    }
    // The session's event has shown the reason already.
    catch (const ActionError &error) {
        if (error.problem() != ActionError::Problem::LoadFailed) {
            throw;
        }
        throw ConsoleError("the reload failed; no plugin is loaded now");
    }
}

void ConsoleSession::showHelp(const std::string &arguments)
{
    Arguments(arguments).end();
    out_.write(help());
}

}  // namespace devhost
