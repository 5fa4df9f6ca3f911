#pragma once

#include <endstone/form/modal_form.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/form_answer.h"
#include "loader/server_with_plugin.h"
#include "server/host_event.h"
#include "server/host_player.h"
#include "session/event_listeners.h"

namespace devhost {

/// What the last answer a player sent changed in the world.
struct AnswerEffect {
    std::string player;
    /// The answer text as the client sent it.
    std::string text;
    bool difficultyChanged;
    /// The game rules whose value it changed, by name.
    std::vector<std::string> changedRules;
};

/// The simulated server as people use it, whatever the front end: the dev host with the operator every session
/// starts with, the answer each player is preparing for the form in front of them, and everything that has
/// happened so far. What each command does lives here once; a front end only reads what it is given and shows the
/// outcome. An action checks what it is given first and throws ActionError before anything has changed.
class HostSession {
public:
    /// The operator every session starts with.
    static constexpr const char *kFirstPlayer = "Steve";
    /// The word the console's commands and scripts name the server's console by (`expect-message console TEXT`).
    static constexpr const char *kConsoleWord = "console";
    /// How many players may be here at once: more than a test of a plugin asks for, and few enough that every
    /// player's kept chat together stays within some tens of MiB (BoundedRecord::kKeptBytes each).
    static constexpr std::size_t kMostPlayers = 64;

    /// Loads the plugin on a server of that game release and framework release and lets the first player join.
    /// Throws ActionError (LoadFailed) when the plugin cannot be loaded.
    explicit HostSession(const std::string &libraryPath, GameRelease release = pinnedGameRelease(),
                         FrameworkVersion framework = FrameworkVersion::pinned());
    HostSession(const HostSession &) = delete;
    HostSession &operator=(const HostSession &) = delete;

    /// Tells the listener of every event from now on, as it happens, for as long as the subscription lives.
    [[nodiscard]] EventListeners::Subscription listen(HostOrSessionEventSink listener);
    /// The latest events, in order, and how many came before them.
    [[nodiscard]] const BoundedRecord<HostOrSessionEvent> &events() const;
    /// The server as it is now, to look at; actions go through the session.
    [[nodiscard]] const HostServer &server() const;
    /// The loaded plugin's description as the host reads it, one field a line (describe); throws std::logic_error
    /// when none is loaded.
    [[nodiscard]] std::string pluginDescription() const;
    /// The commands the loaded plugin declares, each as its name and its description; throws std::logic_error when
    /// none is loaded.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> pluginCommands() const;

    /// The player, or ActionError; also a check that the player is here.
    [[nodiscard]] const HostPlayer &player(const std::string &name) const;
    /// The form the player's client shows, of whatever kind, or ActionError; also a check that one is shown.
    [[nodiscard]] const HostPlayer::FormVariant &openForm(const std::string &name) const;
    /// The modal form the player's client shows, or ActionError; also a check that the form shown is one.
    [[nodiscard]] const endstone::ModalForm &openModalForm(const std::string &name) const;
    /// The answer the player is preparing for the shown modal form, as it stands: on the form's defaults until a
    /// control is set, and again for each new form shown. Looking prepares nothing.
    [[nodiscard]] FormAnswer answer(const std::string &name) const;

    const HostPlayer &join(const std::string &name, bool op);
    void leave(const std::string &name);
    void setOperator(const std::string &name, bool op);
    /// Gives the player a permission, or takes it away, operator or not.
    void setPermission(const std::string &name, const std::string &permission, bool held);
    /// Runs a command line as the server's console; true when the command succeeded.
    bool runAsConsole(const std::string &line);
    /// Runs a command line as the player; true when the command succeeded.
    bool runAsPlayer(const std::string &name, const std::string &line);
    /// Moves a control of the prepared answer to a value given as a player enters it (FormAnswer::set); returns the
    /// value as the control now shows it.
    std::string set(const std::string &name, std::size_t index, const std::string &value);
    /// A control's number written in decimal digits, as the front ends take it. Throws ActionError when it is too
    /// large to be any control's.
    [[nodiscard]] static std::size_t controlIndex(const std::string &digits);
    /// The control of the player's open modal form that a script or console word names: ASCII digits only are its
    /// index (controlIndex), any other word is text its label holds (controlByLabel). Throws ActionError when no
    /// control or more than one matches, naming the candidates.
    [[nodiscard]] std::size_t control(const std::string &name, const std::string &word) const;
    /// The player's client sends this answer to the open form, of whatever kind; the prepared answer is dropped. The
    /// text is parsed as JSON, as the game parses a client's answer, and the plugin receives it as the framework
    /// passes it on (HostPlayer::submitForm); text that is not JSON is refused with the parser's message, as no
    /// server would pass it on, and so is a number no int holds for an action form, which the framework would read
    /// into one.
    void send(const std::string &name, const std::string &text);
    /// The player presses a button of the open action or message form, given by its number among the form's
    /// buttons from 0: the client sends what it sends for that button (buttonAnswer), as send() does.
    void press(const std::string &name, std::size_t button);
    /// A button's number written in decimal digits, as the front ends take it. Throws ActionError when it is too
    /// large to be any button's.
    [[nodiscard]] static std::size_t buttonIndex(const std::string &digits);
    /// The player closes the open form without answering.
    void close(const std::string &name);
    /// The framework's reload (ServerWithPlugin::reload): a plugin leaves no form open unless it forgets to close it.
    /// When the file cannot be loaded again, that is an event, with the reason, and an ActionError (LoadFailed) is
    /// thrown, saying that no plugin is loaded now.
    void reload();
    /// The server stops while its front ends still listen: the plugin is disabled and unloaded, and they hear of it.
    void shutDown();
    /// The forms the plugin left open when it was disabled, reported and destroyed (ServerWithPlugin::formsLeftOpen).
    [[nodiscard]] const BoundedRecord<std::string> &formsLeftOpen() const;

    /// What the last answer sent changed, if one has been sent.
    [[nodiscard]] const std::optional<AnswerEffect> &lastAnswer() const;

private:
    /// An answer being prepared, for the form of this id.
    struct PreparedAnswer {
        std::uint32_t formId;
        FormAnswer answer;
    };

    /// The player, to act on, or ActionError.
    HostPlayer &present(const std::string &name);
    /// The answer being prepared for the shown form, started on its defaults when there is none.
    FormAnswer &prepared(const std::string &name);
    /// The answer prepared for the shown form, or nothing.
    [[nodiscard]] const FormAnswer *preparedFor(const HostPlayer &player) const;
    void onEvent(const HostOrSessionEvent &event);

    EventListeners listeners_;
    BoundedRecord<HostOrSessionEvent> events_;
    std::map<std::string, PreparedAnswer> answers_;
    std::optional<AnswerEffect> lastAnswer_;
    /// Last, so that the events of unloading the plugin still find the members above.
    ServerWithPlugin host_;
};

}  // namespace devhost
