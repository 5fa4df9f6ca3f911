#include "form_session.h"

#include "enabled_plugin.h"

FormSession answerSettingsForm(endstone::Plugin &plugin, const std::string &answer, std::uint8_t refusalMask,
                               const ServedRelease &release)
{
    RecordingServer server(refusalMask, release.minecraftVersion);
    RecordingPlayer player(server);
    {
        EnabledPlugin enabled(plugin, server);
        enabled.runTavrin(player);
        if (player.modalForms().size() == 1) {
            if (const auto submit = player.modalForms().front().getOnSubmit()) {
                submit(&player, answer);
            }
        }
    }
    // Read after the plugin is disabled, so that anything it does on the way out is seen too.
    const auto commands = server.commands();
    const auto messages = player.messages();
    const auto errorMessages = player.errorMessages();
    return {{commands.begin(), commands.end()},
            {messages.begin(), messages.end()},
            {errorMessages.begin(), errorMessages.end()},
            player.modalForms().size(),
            player.otherForms()};
}
