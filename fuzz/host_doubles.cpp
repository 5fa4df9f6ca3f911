#include "host_doubles.h"

#include <utility>

namespace {

std::string plainText(const endstone::Message &message)
{
    const auto *text = std::get_if<std::string>(&message);
    return text != nullptr ? *text : std::string("<translatable message>");
}

}  // namespace

void QuietLogger::log(Level /*level*/, std::string_view /*message*/) const {}

SilentConsole::SilentConsole(endstone::Server &server) : server_(server) {}

void SilentConsole::sendMessage(const endstone::Message & /*message*/) const {}

void SilentConsole::sendErrorMessage(const endstone::Message & /*message*/) const {}

endstone::Server &SilentConsole::getServer() const
{
    return server_;
}

std::string SilentConsole::getName() const
{
    return "Server";
}

endstone::ConsoleCommandSender *SilentConsole::asConsole() const
{
    return const_cast<SilentConsole *>(this);
}

bool SilentConsole::isOp() const
{
    return true;
}

void SilentConsole::setOp(bool /*value*/) {}

bool SilentConsole::hasPermission(std::string /*name*/) const
{
    return true;
}

RecordingServer::RecordingServer(std::uint8_t refusalMask) : refusalMask_(refusalMask), console_(*this) {}

endstone::Logger &RecordingServer::getLogger() const
{
    return logger_;
}

endstone::ConsoleCommandSender &RecordingServer::getCommandSender() const
{
    return console_;
}

bool RecordingServer::dispatchCommand(endstone::CommandSender &sender, std::string command_line) const
{
    const bool accepted = ((refusalMask_ >> (commands_.size() % 8)) & 1U) == 0;
    commands_.push_back({std::move(command_line), accepted, &sender == &console_});
    return accepted;
}

const std::vector<DispatchedCommand> &RecordingServer::commands() const
{
    return commands_;
}

RecordingPlayer::RecordingPlayer(endstone::Server &server) : server_(server) {}

void RecordingPlayer::sendMessage(const endstone::Message &message) const
{
    messages_.push_back(plainText(message));
}

void RecordingPlayer::sendErrorMessage(const endstone::Message &message) const
{
    errorMessages_.push_back(plainText(message));
}

endstone::Server &RecordingPlayer::getServer() const
{
    return server_;
}

std::string RecordingPlayer::getName() const
{
    return "Steve";
}

endstone::Player *RecordingPlayer::asPlayer() const
{
    return const_cast<RecordingPlayer *>(this);
}

bool RecordingPlayer::isOp() const
{
    return op_;
}

void RecordingPlayer::setOp(bool value)
{
    op_ = value;
}

bool RecordingPlayer::hasPermission(std::string name) const
{
    return op_ && name == "tavrin.admin";
}

void RecordingPlayer::sendForm(endstone::FormVariant form)
{
    if (auto *modal = std::get_if<endstone::ModalForm>(&form)) {
        modalForms_.push_back(std::move(*modal));
    }
    else {
        ++otherForms_;
    }
}

void RecordingPlayer::closeForm() {}

const std::vector<std::string> &RecordingPlayer::messages() const
{
    return messages_;
}

const std::vector<std::string> &RecordingPlayer::errorMessages() const
{
    return errorMessages_;
}

const std::vector<endstone::ModalForm> &RecordingPlayer::modalForms() const
{
    return modalForms_;
}

std::size_t RecordingPlayer::otherForms() const
{
    return otherForms_;
}
