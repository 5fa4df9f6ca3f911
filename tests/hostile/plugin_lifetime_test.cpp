// The host keeps its copy of a form, callbacks included, for as long as the player has it open, which can be
// longer than the plugin object lives. Disabling closes the plugin's forms, but a host may still call a copy it
// took earlier. Under ASan these also show any use of the destroyed object.

#include <endstone/command/command.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host_doubles.h"
#include "loader/loaded_plugin.h"
#include "loader/plugin_manager.h"
#include "settings_controls.h"

namespace devhost {

namespace {

// Three commands if anything still handles it.
const std::string kChangingAnswer = workedExampleAnswer();

class FormOutlivingItsPlugin : public testing::Test {
protected:
    LoadedPlugin loaded{TAVRIN_PLUGIN_PATH};
    RecordingServer server{0};
    RecordingPlayer player{server};

    /// A new plugin object, wired to the server and enabled, that has sent the player its settings form.
    std::unique_ptr<endstone::Plugin> pluginWithOpenForm()
    {
        auto plugin = loaded.create();
        endstone::core::EndstonePluginManager::attach(*plugin, server.getLogger(), server);
        endstone::core::EndstonePluginManager::enable(*plugin);
        plugin->onCommand(player, endstone::Command("tavrin"), {});
        return plugin;
    }

    static void destroy(std::unique_ptr<endstone::Plugin> &plugin)
    {
        endstone::core::EndstonePluginManager::disable(*plugin);
        plugin.reset();
    }
};

TEST_F(FormOutlivingItsPlugin, IsAnsweredWithoutCommandsOrReply)
{
    auto plugin = pluginWithOpenForm();
    ASSERT_EQ(player.modalForms().size(), 1U);
    const auto hostCopy = player.modalForms().back();
    destroy(plugin);
    EXPECT_EQ(player.formClosings(), 1U) << "disabling closes the form it left open";

    hostCopy.getOnSubmit()(&player, kChangingAnswer);

    EXPECT_TRUE(server.commands().empty());
    const auto messages = player.messages();
    EXPECT_EQ(std::vector<std::string>(messages.begin(), messages.end()), std::vector<std::string>{"§a正在打开Tavrin"});
}

TEST_F(FormOutlivingItsPlugin, IsNotAnsweredByTheNextPluginObject)
{
    // The next object may well be built where the old one was.
    auto first = pluginWithOpenForm();
    destroy(first);
    auto second = pluginWithOpenForm();
    ASSERT_EQ(player.modalForms().size(), 2U);

    player.modalForms().front().getOnSubmit()(&player, kChangingAnswer);
    EXPECT_TRUE(server.commands().empty());

    player.modalForms().back().getOnSubmit()(&player, kChangingAnswer);
    EXPECT_EQ(server.commands().size(), 3U);
    destroy(second);
}

TEST_F(FormOutlivingItsPlugin, IsNotClosedOnceAnswered)
{
    auto plugin = pluginWithOpenForm();
    player.modalForms().back().getOnSubmit()(&player, kChangingAnswer);
    destroy(plugin);
    EXPECT_EQ(player.formClosings(), 0U);
}

TEST_F(FormOutlivingItsPlugin, StillAcknowledgesBeingClosed)
{
    auto plugin = pluginWithOpenForm();
    const auto hostCopy = player.modalForms().back();
    destroy(plugin);

    hostCopy.getOnClose()(&player);

    EXPECT_EQ(player.messages().back(), "§c表单已取消");
}

}  // namespace

}  // namespace devhost
