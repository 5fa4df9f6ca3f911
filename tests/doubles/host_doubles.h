#pragma once

#include <endstone/command/console_command_sender.h>
#include <endstone/form/modal_form.h>
#include <endstone/logger.h>
#include <endstone/player.h>
#include <endstone/server.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "reused_slots.h"

/// One command line the plugin asked the server to run, and what the server did with it. Not named like the dev
/// host's record, which some of the same programs link.
struct RecordedCommand {
    std::string line;
    bool accepted = false;
    /// Whether it ran as the console; the plugin must never run a command as the player.
    bool asConsole = false;
};

/// A logger that drops every line: the answer handling has nothing to log.
class QuietLogger : public endstone::Logger {
public:
    void setLevel(Level level) override;
    [[nodiscard]] bool isEnabledFor(Level level) const override;
    [[nodiscard]] std::string_view getName() const override;
    void log(Level level, std::string_view message) const override;
};

/// The server's console; it is told nothing in these sessions.
class SilentConsole : public endstone::ConsoleCommandSender {
public:
    explicit SilentConsole(endstone::Server &server);

    void sendMessage(const endstone::Message &message) const override;
    void sendErrorMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Server &getServer() const override;
    [[nodiscard]] std::string getName() const override;
    [[nodiscard]] endstone::ConsoleCommandSender *asConsole() const override;
    [[nodiscard]] endstone::Player *asPlayer() const override;
    [[nodiscard]] bool hasPermission(std::string name) const override;

private:
    endstone::Server &server_;
};

/// A server that records every command and refuses the k-th one since the last reset (counting from 0) when
/// bit k % 8 of the refusal mask is set, so that both outcomes of a command are reached. With no mask it
/// accepts every command. It reports the game release it is given, as a server spells it: by default "1.21.124",
/// as a 0.10 server spells a release before the locator bar moved; and it is the framework release the stand-in's
/// headers are.
class RecordingServer : public endstone::Server {
public:
    explicit RecordingServer(std::uint8_t refusalMask = 0, std::string minecraftVersion = "1.21.124");

    [[nodiscard]] std::string getVersion() const override;
    [[nodiscard]] std::string getMinecraftVersion() const override;
    [[nodiscard]] endstone::Logger &getLogger() const override;
    [[nodiscard]] endstone::ConsoleCommandSender &getCommandSender() const override;
    [[nodiscard]] bool dispatchCommand(endstone::CommandSender &sender, std::string command_line) const override;
    [[nodiscard]] std::vector<endstone::Player *> getOnlinePlayers() const override;
    [[nodiscard]] endstone::Player *getPlayer(endstone::UUID id) const override;
    [[nodiscard]] endstone::Player *getPlayer(std::string name) const override;

    /// Players are online from their construction to their destruction.
    void arrive(endstone::Player &player);
    void depart(endstone::Player &player);
    [[nodiscard]] std::span<const RecordedCommand> commands() const;
    /// Starts a new recording; the records keep their storage.
    void reset();

private:
    std::uint8_t refusalMask_;
    std::string minecraftVersion_;
    mutable QuietLogger logger_;
    mutable SilentConsole console_;
    mutable ReusedSlots<RecordedCommand> commands_;
    std::vector<endstone::Player *> online_;
};

/// An operator holding "tavrin.admin" who keeps every message and every form sent to them, and counts how often
/// a plugin closed their forms. Their id is made from their name.
class RecordingPlayer : public endstone::Player {
public:
    explicit RecordingPlayer(RecordingServer &server, std::string name = "Steve");
    ~RecordingPlayer() override;
    RecordingPlayer(const RecordingPlayer &) = delete;
    RecordingPlayer &operator=(const RecordingPlayer &) = delete;

    void sendMessage(const endstone::Message &message) const override;
    void sendErrorMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Server &getServer() const override;
    [[nodiscard]] std::string getName() const override;
    [[nodiscard]] endstone::ConsoleCommandSender *asConsole() const override;
    [[nodiscard]] endstone::Player *asPlayer() const override;
    [[nodiscard]] bool isOp() const override;
    void setOp(bool value) override;
    [[nodiscard]] bool hasPermission(std::string name) const override;
    [[nodiscard]] endstone::UUID getUniqueId() const override;
    void sendForm(FormVariant form) override;
    void closeForm() override;

    /// Plain texts as sent; a translatable message is kept as a marker no plain text can equal.
    [[nodiscard]] std::span<const std::string> messages() const;
    [[nodiscard]] std::span<const std::string> errorMessages() const;
    [[nodiscard]] std::span<const endstone::ModalForm> modalForms() const;
    /// Forms of any other kind; the plugin sends none.
    [[nodiscard]] std::size_t otherForms() const;
    [[nodiscard]] std::size_t formClosings() const;
    /// Starts a new recording; the records keep their storage.
    void reset();

private:
    RecordingServer &server_;
    std::string name_;
    bool op_ = true;
    mutable ReusedSlots<std::string> messages_;
    mutable ReusedSlots<std::string> errorMessages_;
    ReusedSlots<endstone::ModalForm> modalForms_;
    std::size_t otherForms_ = 0;
    std::size_t formClosings_ = 0;
};
