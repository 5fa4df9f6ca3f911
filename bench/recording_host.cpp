#include "recording_host.h"

#include <variant>

namespace {

// More slots than the plugin can dispatch for one answer: one per rule and the difficulty.
constexpr std::size_t kCommandSlots = 64;

}  // namespace

void NullLogger::log(Level /*level*/, std::string_view /*message*/) const {}

SilentConsole::SilentConsole(endstone::Server &server) : BenchSender(server, "Server") {}

void SilentConsole::sendMessage(const endstone::Message & /*message*/) const {}

RecordingServer::RecordingServer() : console_(std::make_unique<SilentConsole>(*this)), lines_(kCommandSlots) {}

endstone::Logger &RecordingServer::getLogger() const
{
    return const_cast<NullLogger &>(logger_);
}

endstone::ConsoleCommandSender &RecordingServer::getCommandSender() const
{
    return *console_;
}

bool RecordingServer::dispatchCommand(endstone::CommandSender & /*sender*/, std::string command_line) const
{
    if (count_ < lines_.size()) {
        lines_[count_] = command_line;
    }
    else {
        lines_.push_back(std::move(command_line));
    }
    ++count_;
    return true;
}

void RecordingServer::reset()
{
    count_ = 0;
}

std::size_t RecordingServer::count() const
{
    return count_;
}

RecordingPlayer::RecordingPlayer(endstone::Server &server) : BenchSender(server, "Steve") {}

void RecordingPlayer::sendMessage(const endstone::Message &message) const
{
    lastMessage_ = std::get<std::string>(message);
}

endstone::Player *RecordingPlayer::asPlayer() const
{
    return const_cast<RecordingPlayer *>(this);
}

void RecordingPlayer::sendForm(endstone::FormVariant form)
{
    form_ = std::move(form);
}

void RecordingPlayer::closeForm() {}

const std::string &RecordingPlayer::lastMessage() const
{
    return lastMessage_;
}

const endstone::ModalForm &RecordingPlayer::lastModalForm() const
{
    return std::get<endstone::ModalForm>(form_);
}
