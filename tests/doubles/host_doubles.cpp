#include "host_doubles.h"

// The framework's version, ENDSTONE_VERSION, as every SDK's description header brings it in.
#include <endstone/plugin/plugin_description.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace {

// Assigned into the slot, not built anew, so that the slot's storage is reused.
void keepPlainText(const endstone::Message &message, std::string &slot)
{
    const auto *text = std::get_if<std::string>(&message);
    if (text != nullptr) {
        slot = *text;
    }
    else {
        slot = "<translatable message>";
    }
}

}  // namespace

void QuietLogger::setLevel(Level /*level*/) {}

bool QuietLogger::isEnabledFor(Level /*level*/) const
{
    return false;
}

std::string_view QuietLogger::getName() const
{
    return "quiet";
}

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

endstone::Player *SilentConsole::asPlayer() const
{
    return nullptr;
}

bool SilentConsole::hasPermission(std::string /*name*/) const
{
    return true;
}

RecordingServer::RecordingServer(std::uint8_t refusalMask, std::string minecraftVersion)
    : refusalMask_(refusalMask), minecraftVersion_(std::move(minecraftVersion)), console_(*this)
{
}

std::string RecordingServer::getVersion() const
{
    return ENDSTONE_VERSION;
}

std::string RecordingServer::getMinecraftVersion() const
{
    return minecraftVersion_;
}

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
    const bool accepted = ((refusalMask_ >> (commands_.recorded().size() % 8)) & 1U) == 0;
    auto &record = commands_.next();
    // Copied, not moved, so that the slot's storage is reused.
    record.line = command_line;
    record.accepted = accepted;
    record.asConsole = &sender == &console_;
    return accepted;
}

std::vector<endstone::Player *> RecordingServer::getOnlinePlayers() const
{
    return online_;
}

endstone::Player *RecordingServer::getPlayer(endstone::UUID id) const
{
    const auto found = std::find_if(online_.begin(), online_.end(),
                                    [&id](const endstone::Player *player) { return player->getUniqueId() == id; });
    return found == online_.end() ? nullptr : *found;
}

endstone::Player *RecordingServer::getPlayer(std::string name) const
{
    const auto found = std::find_if(online_.begin(), online_.end(),
                                    [&name](const endstone::Player *player) { return player->getName() == name; });
    return found == online_.end() ? nullptr : *found;
}

void RecordingServer::arrive(endstone::Player &player)
{
    online_.push_back(&player);
}

void RecordingServer::depart(endstone::Player &player)
{
    std::erase(online_, &player);
}

std::span<const RecordedCommand> RecordingServer::commands() const
{
    return commands_.recorded();
}

void RecordingServer::reset()
{
    commands_.reset();
}

RecordingPlayer::RecordingPlayer(RecordingServer &server, std::string name) : server_(server), name_(std::move(name))
{
    server_.arrive(*this);
}

RecordingPlayer::~RecordingPlayer()
{
    server_.depart(*this);
}

void RecordingPlayer::sendMessage(const endstone::Message &message) const
{
    keepPlainText(message, messages_.next());
}

void RecordingPlayer::sendErrorMessage(const endstone::Message &message) const
{
    keepPlainText(message, errorMessages_.next());
}

endstone::Server &RecordingPlayer::getServer() const
{
    return server_;
}

std::string RecordingPlayer::getName() const
{
    return name_;
}

endstone::ConsoleCommandSender *RecordingPlayer::asConsole() const
{
    return nullptr;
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

endstone::UUID RecordingPlayer::getUniqueId() const
{
    endstone::UUID id;
    std::copy_n(name_.begin(), std::min(name_.size(), endstone::UUID::size()), std::begin(id.data));
    return id;
}

void RecordingPlayer::sendForm(FormVariant form)
{
    if (auto *modal = std::get_if<endstone::ModalForm>(&form)) {
        modalForms_.next() = std::move(*modal);
    }
    else {
        ++otherForms_;
    }
}

void RecordingPlayer::closeForm()
{
    ++formClosings_;
}

std::span<const std::string> RecordingPlayer::messages() const
{
    return messages_.recorded();
}

std::span<const std::string> RecordingPlayer::errorMessages() const
{
    return errorMessages_.recorded();
}

std::span<const endstone::ModalForm> RecordingPlayer::modalForms() const
{
    return modalForms_.recorded();
}

std::size_t RecordingPlayer::otherForms() const
{
    return otherForms_;
}

std::size_t RecordingPlayer::formClosings() const
{
    return formClosings_;
}

void RecordingPlayer::reset()
{
    messages_.reset();
    errorMessages_.reset();
    modalForms_.reset();
    otherForms_ = 0;
    formClosings_ = 0;
}
