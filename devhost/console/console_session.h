#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console/console_output.h"
#include "console/shown_text.h"
#include "console/text_style.h"
#include "session/event_listeners.h"
#include "session/host_session.h"

namespace devhost {

/// The dev host's console: carries out the console's commands one line at a time, through the session, and
/// shows what happens on the server as it happens, whichever front end caused it.
class ConsoleSession {
public:
    /// Shows the loaded plugin's description and what has happened in the session so far, then listens.
    ConsoleSession(HostSession &session, std::ostream &out, TextStyle style);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession &) = delete;
    ConsoleSession &operator=(const ConsoleSession &) = delete;

    /// Carries out one line; false when it asks to quit. Throws ConsoleError for a line that cannot be carried
    /// out, before anything has changed.
    bool run(const std::string &line);
    /// A short hint on what to try first.
    void showHint();
    void showError(const std::string &message);

    /// Where the console writes, for the line reader that shares it.
    [[nodiscard]] ConsoleOutput &output();
    /// The session every front end acts through.
    [[nodiscard]] HostSession &session();
    /// Every console command with its arguments and what it does.
    [[nodiscard]] static std::string help();

private:
    struct Command;
    static const std::vector<Command> &commands();

    bool carryOut(const std::string &line);

    void show(const ShownText &text);
    void onEvent(const HostOrSessionEvent &event);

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
    void press(const std::string &arguments);
    void close(const std::string &arguments);
    void sendAnswer(const std::string &arguments);
    void rules(const std::string &arguments);
    void rule(const std::string &arguments);
    void reload(const std::string &arguments);
    void showHelp(const std::string &arguments);

    ConsoleOutput out_;
    TextStyle style_;
    /// The player whose lines start with "/".
    std::string currentPlayer_;
    HostSession &session_;
    EventListeners::Subscription listening_;
};

}  // namespace devhost
