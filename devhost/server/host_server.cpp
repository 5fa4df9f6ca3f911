#include "server/host_server.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "server/command_words.h"
#include "server/message_text.h"
#include "text/ascii_lowercase.h"

namespace devhost {

namespace {

/// A player as Server::getPlayer hands it out on this SDK.
template <class Handle = PlayerHandle> Handle handOut(const std::shared_ptr<HostPlayer> &player)
{
    if constexpr (std::is_pointer_v<Handle>) {
        return player.get();
    }
    else {
        return Handle(player);
    }
}

}  // namespace

HostServer::HostServer(EventSink sink, GameRelease release, FrameworkVersion framework)
    : sink_(std::move(sink)), release_(release), framework_(std::move(framework)), logger_("Server", sink_),
      console_(std::make_unique<HostConsole>(*this)), world_(ruleSetOf(release))
{
}

HostServer::~HostServer() = default;

std::string HostServer::getVersion() const
{
    return framework_.name;
}

std::string HostServer::getMinecraftVersion() const
{
    return minecraftVersion(release_);
}

const GameRelease &HostServer::release() const
{
    return release_;
}

endstone::Logger &HostServer::getLogger() const
{
    return const_cast<HostLogger &>(logger_);
}

endstone::ConsoleCommandSender &HostServer::getCommandSender() const
{
    return *console_;
}

const HostConsole &HostServer::console() const
{
    return *console_;
}

bool HostServer::dispatchCommand(endstone::CommandSender &sender, std::string command_line) const
{
    if (!command_line.empty() && command_line.front() == '/') {
        command_line.erase(0, 1);
    }
    const auto words = splitWords(command_line);
    if (words.empty()) {
        return false;
    }
    const auto name = asciiLowercase(words.front().text);
    std::vector<std::string> args;
    for (auto word = std::next(words.begin()); word != words.end(); ++word) {
        args.emplace_back(word->text);
    }

    bool success = false;
    if (const auto command = commands_.find(name); command != commands_.end()) {
        success = runPluginCommand(sender, command->second, args);
    }
    else if (WorldState::runs(name)) {
        const auto outcome = world_.execute(command_line);
        if (outcome.success) {
            sender.sendMessage(endstone::Message{outcome.message});
        }
        else {
            sender.sendErrorMessage(endstone::Message{outcome.message});
        }
        success = outcome.success;
    }
    else {
        sender.sendErrorMessage(endstone::Message{unknownCommand(name)});
    }
    dispatched_.push_back(DispatchedCommand{sender.getName(), command_line, success});
    if (sink_) {
        sink_(HostEvent{HostEvent::Kind::Command, sender.getName(), command_line, !success});
    }
    return success;
}

bool HostServer::runPluginCommand(endstone::CommandSender &sender, const endstone::Command &command,
                                  const std::vector<std::string> &args) const
{
    // Any one of the command's rights lets the sender in; a command that names none is open to all.
    const auto &permissions = command.getPermissions();
    const bool allowed = permissions.empty() || std::any_of(permissions.begin(), permissions.end(),
                                                            [&](const auto &p) { return sender.hasPermission(p); });
    if (!allowed) {
        sender.sendErrorMessage(endstone::Message{unknownCommand(command.getName())});
        return false;
    }
    try {
        return plugin_->onCommand(sender, command, args);
    }
    catch (const std::exception &error) {
        logger_.log(endstone::Logger::Error, "Unhandled exception executing command '" + command.getName() +
                                                 "' in plugin " + plugin_->getName() + ": " + error.what());
        return false;
    }
}

void HostServer::registerPlugin(endstone::Plugin &plugin)
{
    plugin_ = &plugin;
    const auto &description = plugin.getDescription();
    for (const auto &command : description.getCommands()) {
        commands_.insert_or_assign(command.getName(), command);
        for (const auto &alias : command.getAliases()) {
            commands_.insert_or_assign(alias, command);
        }
    }
    for (const auto &permission : description.getPermissions()) {
        permissions_.insert_or_assign(permission.getName(), permission);
    }
}

void HostServer::unregisterPlugin()
{
    plugin_ = nullptr;
    commands_.clear();
    permissions_.clear();
}

std::vector<endstone::Player *> HostServer::getOnlinePlayers() const
{
    const auto here = everyone();
    return {here.begin(), here.end()};
}

PlayerHandle HostServer::getPlayer(endstone::UUID id) const
{
    for (const auto &[name, present] : players_) {
        if (present->getUniqueId() == id) {
            return handOut(present);
        }
    }
    return nullptr;
}

PlayerHandle HostServer::getPlayer(std::string name) const
{
    return handOut(lookUp(name));
}

HostPlayer &HostServer::join(const std::string &name, bool op)
{
    if (const auto taken = nameTaken(name)) {
        throw std::invalid_argument(*taken);
    }
    auto &joined = players_[name];
    joined = std::make_shared<HostPlayer>(*this, name, op);
    return *joined;
}

std::optional<std::string> HostServer::nameTaken(const std::string &name) const
{
    const auto present = lookUp(name);
    if (present == nullptr) {
        return std::nullopt;
    }
    const auto here = present->getName();
    return here == name ? here + " is already here" : here + " is already here, and names ignore case";
}

void HostServer::leave(const HostPlayer &player)
{
    players_.erase(player.getName());
}

HostPlayer *HostServer::findPlayer(const std::string &name)
{
    return lookUp(name).get();
}

const HostPlayer *HostServer::findPlayer(const std::string &name) const
{
    return lookUp(name).get();
}

std::vector<HostPlayer *> HostServer::players()
{
    return everyone();
}

std::vector<const HostPlayer *> HostServer::players() const
{
    const auto all = everyone();
    return {all.begin(), all.end()};
}

std::shared_ptr<HostPlayer> HostServer::lookUp(const std::string &name) const
{
    const auto wanted = asciiLowercase(name);
    for (const auto &[present, player] : players_) {
        if (asciiLowercase(present) == wanted) {
            return player;
        }
    }
    return nullptr;
}

std::vector<HostPlayer *> HostServer::everyone() const
{
    std::vector<HostPlayer *> all;
    all.reserve(players_.size());
    for (const auto &[name, player] : players_) {
        all.push_back(player.get());
    }
    return all;
}

WorldState &HostServer::world()
{
    return world_;
}

const WorldState &HostServer::world() const
{
    return world_;
}

std::optional<endstone::PermissionDefault> HostServer::permissionDefault(const std::string &name) const
{
    const auto found = permissions_.find(name);
    if (found == permissions_.end()) {
        return std::nullopt;
    }
    return found->second.getDefault();
}

const BoundedRecord<DispatchedCommand> &HostServer::dispatched() const
{
    return dispatched_;
}

const EventSink &HostServer::events() const
{
    return sink_;
}

void HostServer::deliver(const std::string &recipient, BoundedRecord<ChatLine> &inbox, const endstone::Message &message,
                         bool error) const
{
    inbox.push_back(ChatLine{messageText(message), error});
    if (sink_) {
        sink_(HostEvent{HostEvent::Kind::Message, recipient, inbox.back().text, error});
    }
}

}  // namespace devhost
