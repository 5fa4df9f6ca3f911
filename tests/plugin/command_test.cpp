#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "plugin_session.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Lifecycle, EnableAndDisableEachLogOneLineWithThePrefix)
{
    PluginSession session;
    EXPECT_THAT(session.host.pluginLog().lines(), ElementsAre("[Tavrin] Tavrin by Varnok Enabled!"));
    session.host.reload();
    session.host.reload();
    EXPECT_THAT(session.host.pluginLog().lines(),
                ElementsAre("[Tavrin] Tavrin by Varnok Enabled!", "[Tavrin] Tavrin by Varnok Disabled!",
                            "[Tavrin] Tavrin by Varnok Enabled!", "[Tavrin] Tavrin by Varnok Disabled!",
                            "[Tavrin] Tavrin by Varnok Enabled!"));
    // The plugin says nothing to the player; the framework tells its operators that each reload is over.
    ASSERT_EQ(session.steve.chat().size(), 2U);
    EXPECT_EQ(session.steve.chat().back().text, "§aReload complete.");
}

TEST(Command, TheConsoleIsRefusedWithAnErrorAndNoForm)
{
    PluginSession session;
    EXPECT_TRUE(session.host.runAsConsole("tavrin"));
    EXPECT_THAT(session.host.server().getCommandSender().asConsole(), ::testing::NotNull());
    const auto &console = dynamic_cast<const HostConsole &>(session.host.server().getCommandSender());
    EXPECT_THAT(console.messages(), ElementsAre(ChatLine{"§c只有玩家可以使用此命令", true}));
    EXPECT_EQ(session.steve.openForm(), nullptr);
}

TEST(Command, AnOperatorGetsTheNoticeThenTheFormWhateverTheArguments)
{
    for (const char *line : {"/tavrin", "/tavrin some extra words", "/TAVRIN"}) {
        PluginSession session;
        EXPECT_TRUE(session.host.server().dispatchCommand(session.steve, line)) << line;
        EXPECT_THAT(session.steve.chat(), ElementsAre(ChatLine{"§a正在打开Tavrin", false})) << line;
        ASSERT_NE(session.steve.openForm(), nullptr) << line;
        EXPECT_EQ(std::get<std::string>(std::get<endstone::ModalForm>(*session.steve.openForm()).getTitle()),
                  "§l§6Tavrin");
    }
}

TEST(Command, APlayerWithoutTheRightIsRefusedByTheHostBeforeThePlugin)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", false);
    EXPECT_FALSE(session.host.server().dispatchCommand(alex, "/tavrin"));
    ASSERT_EQ(alex.chat().size(), 1U);
    EXPECT_TRUE(alex.chat()[0].error);
    EXPECT_THAT(alex.chat()[0].text, ::testing::StartsWith("Unknown command: tavrin."));
    EXPECT_EQ(alex.openForm(), nullptr);

    alex.grant("tavrin.admin");
    EXPECT_TRUE(session.host.server().dispatchCommand(alex, "/tavrin"));
    EXPECT_NE(alex.openForm(), nullptr);
}

TEST(Command, AnotherCommandNameIsNotHandledAndSendsNothing)
{
    PluginSession session;
    for (const char *name : {"other", "tavrinx", "tavri"}) {
        EXPECT_FALSE(session.host.plugin().onCommand(session.steve, endstone::Command(name), {"tavrin"})) << name;
    }
    EXPECT_THAT(session.steve.chat(), IsEmpty());
    EXPECT_EQ(session.steve.openForm(), nullptr);
}

}  // namespace

}  // namespace devhost
