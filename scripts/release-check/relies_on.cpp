// What the plugin's file relies on in the framework's headers, the one list of it. scripts/check-releases.sh
// compiles this file against each release and against the pinned release of its API line, and compares: every
// call below (the virtual table slots it lands on, the base class offsets it takes on the way, the functions of the
// server it reaches there by their declarations, and how it passes their arguments and takes their results), the
// values of the enumerations it and the framework's inline code it reaches name, the virtual tables of the classes
// whose objects the plugin makes and the server calls into (each a ClassProbe here, whose table is compared whole),
// and the layout of every record the two hand each other (each record defined here, compared whole). Each function
// is one call the plugin makes, written as its sources make it, and named Class_method after the type it is made
// through. scripts/release-check/virtual_calls.py holds this list to what the plugin's sources reach.
//
// Namespace refusal: what the plugin uses on every release, those it refuses included: the server loads and
// enables it, asks its description, and sends it /tavrin. Namespace running: the rest, used only where it runs.
#include <endstone/command/command.h>
#include <endstone/command/command_sender.h>
#include <endstone/command/console_command_sender.h>
#include <endstone/form/modal_form.h>
#include <endstone/logger.h>
#include <endstone/message.h>
#include <endstone/permissions/permission.h>
#include <endstone/player.h>
#include <endstone/plugin/plugin.h>
#include <endstone/plugin/plugin_description.h>
#include <endstone/server.h>
#include <endstone/util/uuid.h>
// The framework's version: in endstone/version.h from 0.11.5 on, beside the other headers' includes before.
#if __has_include(<endstone/version.h>)
#include <endstone/version.h>
#endif

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The form Player::sendForm takes, which the framework names in a protected alias.
struct SendFormTakes : endstone::Player {
    using Form = FormVariant;
};

namespace refusal {

// The plugin's main class: the server calls every slot of its table, and reads the fields Plugin keeps.
struct PluginProbe final : endstone::Plugin {
    const endstone::PluginDescription &getDescription() const override;
    bool onCommand(endstone::CommandSender &sender, const endstone::Command &command,
                   const std::vector<std::string> &args) override;
    void onLoad() override;
    void onEnable() override;
    void onDisable() override;
};
const endstone::PluginDescription &builtDescription();
const endstone::PluginDescription &PluginProbe::getDescription() const
{
    return builtDescription();
}
bool PluginProbe::onCommand(endstone::CommandSender &, const endstone::Command &, const std::vector<std::string> &)
{
    return true;
}
void PluginProbe::onLoad() {}
void PluginProbe::onEnable() {}
void PluginProbe::onDisable() {}

// The description's commands are made in the plugin's file, their table with them, and the server may call it.
struct CommandProbe final : endstone::Command {
    using Command::Command;
};
CommandProbe Command_make(std::string name)
{
    return CommandProbe(std::move(name));
}

endstone::Server &Plugin_getServer(const endstone::Plugin &plugin)
{
    return plugin.getServer();
}
endstone::Logger &Plugin_getLogger(const endstone::Plugin &plugin)
{
    return plugin.getLogger();
}
std::string Server_getVersion(const endstone::Server &server)
{
    return server.getVersion();
}
void Logger_error(const endstone::Logger &logger, std::string_view message)
{
    logger.error(message);
}
std::string Command_getName(const endstone::Command &command)
{
    return command.getName();
}
void CommandSender_sendErrorMessage(const endstone::CommandSender &sender, const endstone::Message &message)
{
    sender.sendErrorMessage(message);
}

// The description the file's ENDSTONE_PLUGIN block builds and the server reads: the builder's inline code, and
// the values it bakes in.
endstone::PluginDescription PluginDescriptionBuilder_build(std::string name, std::string version)
{
    endstone::detail::PluginDescriptionBuilder builder;
    builder.prefix = "Tavrin";
    builder.description = "Tavrin";
    builder.website = "https://example.invalid";
    builder.authors = {"Tavrin"};
    builder.command("tavrin").description("Tavrin").usages("/tavrin").permissions("tavrin.admin");
    builder.permission("tavrin.admin").description("Tavrin").default_(endstone::PermissionDefault::Operator);
    return builder.build(std::move(name), std::move(version));
}

// Handed between the server and the plugin, by value or by reference.
struct Records {
    endstone::PluginDescription description;
    endstone::Command command;
    endstone::Permission permission;
    endstone::Message message;
};
static_assert(sizeof(Records) > 0);

}  // namespace refusal

namespace running {

void Logger_info(const endstone::Logger &logger, std::string_view message)
{
    logger.info(message);
}
// The player who sent a command: up to 0.11 the sender says so, from 0.12 the server's online players tell.
#if ENDSTONE_VERSION_MAJOR == 0 && ENDSTONE_VERSION_MINOR < 12
endstone::Player *CommandSender_asPlayer(const endstone::CommandSender &sender)
{
    return sender.asPlayer();
}
#else
std::vector<endstone::Player *> Server_getOnlinePlayers(const endstone::Server &server)
{
    return server.getOnlinePlayers();
}
endstone::Player *Nullable_get(endstone::Nullable<endstone::Player> player)
{
    return player ? player.operator->() : nullptr;
}
#endif
void Player_sendMessage(const endstone::Player &player, const endstone::Message &message)
{
    player.sendMessage(message);
}
void Player_sendForm(endstone::Player &player, endstone::ModalForm form)
{
    player.sendForm(std::move(form));
}
void Player_closeForm(endstone::Player &player)
{
    player.closeForm();
}
bool Player_hasPermission(const endstone::Player &player, std::string name)
{
    return player.hasPermission(std::move(name));
}
endstone::UUID Player_getUniqueId(const endstone::Player &player)
{
    return player.getUniqueId();
}
std::string Server_getMinecraftVersion(const endstone::Server &server)
{
    return server.getMinecraftVersion();
}
bool Server_dispatchCommand(const endstone::Server &server, std::string line)
{
    return server.dispatchCommand(server.getCommandSender(), std::move(line));
}
// A pointer up to 0.11, a Nullable from 0.12.
auto Server_getPlayer(const endstone::Server &server, endstone::UUID id)
{
    return server.getPlayer(id);
}

// The form the file builds, with the framework's inline code: every kind of control it shows, and its callbacks.
endstone::ModalForm ModalForm_make(std::vector<endstone::ModalForm::Control> controls)
{
    controls.emplace_back(endstone::Label("label"));
    controls.emplace_back(endstone::Slider("slider", 0.0F, 10.0F, 1.0F, 5.0F));
    controls.emplace_back(endstone::StepSlider("step", {"off", "on"}, 1));
    controls.emplace_back(endstone::TextInput("input", "placeholder", "default"));
    controls.emplace_back(endstone::Dropdown("dropdown", {"one", "two"}, 0));
    endstone::ModalForm form;
    form.setTitle("title");
    form.setControls(std::move(controls));
    form.setOnSubmit([](endstone::Player *, std::string) {});
    form.setOnClose([](endstone::Player *) {});
    return form;
}

// Handed between the server and the plugin, by value or by reference: the form sent whole, so every control.
struct Records {
    SendFormTakes::Form form;
    endstone::ModalForm::Control control;
    endstone::UUID id;
};
static_assert(sizeof(Records) > 0);

}  // namespace running
