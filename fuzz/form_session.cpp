#include "form_session.h"

#include <endstone/command/command.h>

#include "plugin_loader.h"

FormSession answerSettingsForm(endstone::Plugin &plugin, const std::string &answer, std::uint8_t refusalMask)
{
    RecordingServer server(refusalMask);
    RecordingPlayer player(server);
    endstone::PluginLoader::attach(plugin, server.getLogger(), server);
    endstone::PluginLoader::enable(plugin);
    plugin.onCommand(player, endstone::Command("tavrin"), {});
    if (player.modalForms().size() == 1) {
        if (const auto submit = player.modalForms().front().getOnSubmit()) {
            submit(&player, answer);
        }
    }
    endstone::PluginLoader::disable(plugin);
    return {server.commands(), player.messages(), player.errorMessages(), player.modalForms().size(),
            player.otherForms()};
}
