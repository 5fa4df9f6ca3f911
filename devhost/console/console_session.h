#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/text_style.h"
#include "dev_host.h"
#include "host_session.h"

/// The dev host's console: loads the plugin, lets an operator called Steve join, and carries out the console's
/// commands one line at a time, showing what happens on the server as it happens.
class ConsoleSession {
public:
    /// Throws LoadError when the plugin cannot be loaded.
    ConsoleSession(const std::string &libraryPath, std::ostream &out, TextStyle style);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession &) = delete;
    ConsoleSession &operator=(const ConsoleSession &) = delete;

    /// Carries out one line; false when it asks to quit. Throws ConsoleError for a line that cannot be carried
    /// out, before anything has changed.
    bool run(const std::string &line);
    /// A short hint on what to try first.
    void showHint();
    void showError(const std::string &message);

    [[nodiscard]] DevHost &host();
    /// The session every front end acts through.
    [[nodiscard]] HostSession &hostSession();
    /// Every console command with its arguments and what it does.
    [[nodiscard]] static std::string help();

private:
    struct Command;
    static const std::vector<Command> &commands();

    bool carryOut(const std::string &line);

    void show(const std::string &text);
    void onEvent(const HostEvent &event);

    void join(const std::string &arguments);
    void leave(const std::string &arguments);
    void setOperator(const std::string &arguments, bool op);
    void setPermission(const std::string &arguments, bool held);
    void players(const std::string &arguments);
    void use(const std::string &arguments);
    void runAsCurrent(const std::string &line);
    void runAsNamed(const std::string &arguments);
    void runAsConsole(const std::string &arguments);
    void chat(const std::string &arguments);
    void form(const std::string &arguments);
    void set(const std::string &arguments);
    void submit(const std::string &arguments);
    void close(const std::string &arguments);
    void sendAnswer(const std::string &arguments);
    void rules(const std::string &arguments);
    void rule(const std::string &arguments);
    void reload(const std::string &arguments);
    void showHelp(const std::string &arguments);

    std::ostream &out_;
    TextStyle style_;
    /// Events that arrive while the plugin loads, shown after its description.
    std::vector<HostEvent> heldEvents_;
    bool holdingEvents_ = true;
    /// The player whose lines start with "/".
    std::string currentPlayer_;
    HostSession session_;
};
