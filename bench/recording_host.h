#pragma once

#include <endstone/command/console_command_sender.h>
#include <endstone/logger.h>
#include <endstone/player.h>
#include <endstone/server.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// A logger that drops every line.
class NullLogger : public endstone::Logger {
public:
    void log(Level level, std::string_view message) const override;
};

/// What the console and the player doubles share: a name, the server, and every right. Error messages go
/// where plain ones go.
template <class Sender> class BenchSender : public Sender {
public:
    BenchSender(endstone::Server &server, std::string name) : server_(server), name_(std::move(name)) {}

    [[nodiscard]] bool isOp() const override
    {
        return true;
    }

    void setOp(bool /*value*/) override {}

    [[nodiscard]] bool hasPermission(std::string /*name*/) const override
    {
        return true;
    }

    void sendErrorMessage(const endstone::Message &message) const override
    {
        this->sendMessage(message);
    }

    [[nodiscard]] endstone::Server &getServer() const override
    {
        return server_;
    }

    [[nodiscard]] std::string getName() const override
    {
        return name_;
    }

private:
    endstone::Server &server_;
    std::string name_;
};

/// The console: ignores what it is told.
class SilentConsole : public BenchSender<endstone::ConsoleCommandSender> {
public:
    explicit SilentConsole(endstone::Server &server);

    void sendMessage(const endstone::Message &message) const override;
};

/// A server whose only work is to record each dispatched command line, in slots that are reused, so that after
/// the first run recording allocates nothing. Every command succeeds.
class RecordingServer : public endstone::Server {
public:
    RecordingServer();

    [[nodiscard]] endstone::Logger &getLogger() const override;
    [[nodiscard]] endstone::ConsoleCommandSender &getCommandSender() const override;
    [[nodiscard]] bool dispatchCommand(endstone::CommandSender &sender, std::string command_line) const override;

    /// Starts a new recording; the slots keep their storage.
    void reset();
    [[nodiscard]] std::size_t count() const;

private:
    NullLogger logger_;
    std::unique_ptr<SilentConsole> console_;
    mutable std::vector<std::string> lines_;
    mutable std::size_t count_ = 0;
};

/// An operator who keeps the last message, in storage that is reused, and the last form sent.
class RecordingPlayer : public BenchSender<endstone::Player> {
public:
    explicit RecordingPlayer(endstone::Server &server);

    void sendMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Player *asPlayer() const override;
    void sendForm(endstone::FormVariant form) override;
    void closeForm() override;

    [[nodiscard]] const std::string &lastMessage() const;
    /// Throws std::bad_variant_access when the last form is not a modal form.
    [[nodiscard]] const endstone::ModalForm &lastModalForm() const;

private:
    mutable std::string lastMessage_;
    endstone::FormVariant form_;
};
