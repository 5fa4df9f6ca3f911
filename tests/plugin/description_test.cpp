#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loader/loaded_plugin.h"
#include "plugin_session.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Description, NamesThePluginItsAuthorAndItsOneCommandAndRight)
{
    LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
    const auto &description = loaded.plugin().getDescription();
    EXPECT_EQ(description.getName(), "tavrin");
    // The version is CMake's project version, read from plugin/version.h; a release's files are named by it.
    EXPECT_EQ(description.getVersion(), TAVRIN_PROJECT_VERSION);
    EXPECT_EQ(description.getFullName(), "tavrin v" TAVRIN_PROJECT_VERSION);
    EXPECT_EQ(description.getAPIVersion(), "0.10");
    EXPECT_EQ(description.getDescription(), "Tavrin - Tavrin by Varnok");
    EXPECT_EQ(description.getPrefix(), "Tavrin");
    EXPECT_THAT(description.getAuthors(), ElementsAre("Varnok"));
    EXPECT_FALSE(description.getWebsite().empty());
    EXPECT_THAT(description.getContributors(), IsEmpty());
    EXPECT_THAT(description.getProvides(), IsEmpty());
    EXPECT_THAT(description.getDepend(), IsEmpty());
    EXPECT_THAT(description.getSoftDepend(), IsEmpty());
    EXPECT_THAT(description.getLoadBefore(), IsEmpty());
    EXPECT_EQ(description.getLoad(), endstone::PluginLoadOrder::PostWorld);
    EXPECT_EQ(description.getDefaultPermission(), endstone::PermissionDefault::Operator);

    const auto commands = description.getCommands();
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].getName(), "tavrin");
    EXPECT_EQ(commands[0].getDescription(), "打开Tavrin");
    EXPECT_THAT(commands[0].getUsages(), ElementsAre("/tavrin"));
    EXPECT_THAT(commands[0].getAliases(), IsEmpty());
    EXPECT_THAT(commands[0].getPermissions(), ElementsAre("tavrin.admin"));

    const auto permissions = description.getPermissions();
    ASSERT_EQ(permissions.size(), 1U);
    EXPECT_EQ(permissions[0].getName(), "tavrin.admin");
    EXPECT_EQ(permissions[0].getDescription(), "Allow using tavrin");
    EXPECT_EQ(permissions[0].getDefault(), endstone::PermissionDefault::Operator);
    EXPECT_THAT(permissions[0].getChildren(), IsEmpty());
}

TEST(Description, IsOneRecordThatNeverChangesWhileThePluginRuns)
{
    PluginSession session;
    const auto &plugin = session.host.plugin();
    const auto *record = &plugin.getDescription();
    const auto before = record->getFullName();
    session.openForm();
    session.submit(session.unchangedAnswer().dump());
    session.host.runAsConsole("tavrin");
    EXPECT_EQ(&plugin.getDescription(), record);
    EXPECT_EQ(record->getFullName(), before);
    EXPECT_EQ(record->getCommands().size(), 1U);
}

TEST(DescriptionBuilder, LowercasesNamesAndGivesACommandWithoutUsagesOneUsage)
{
    endstone::detail::PluginDescriptionBuilder builder;
    builder.command("MixedCase").description("first").aliases("ALIAS");
    builder.command("mixedcase").permissions("b.right", "a.right", "a.right");
    builder.permission("Some.Right").description("r");
    const auto description = builder.build("two words", "2.0");
    EXPECT_EQ(description.getName(), "two_words");
    EXPECT_EQ(description.getFullName(), "two_words v2.0");
    const auto commands = description.getCommands();
    ASSERT_EQ(commands.size(), 1U);
    EXPECT_EQ(commands[0].getName(), "mixedcase");
    EXPECT_EQ(commands[0].getDescription(), "first");
    EXPECT_THAT(commands[0].getUsages(), ElementsAre("/mixedcase"));
    EXPECT_THAT(commands[0].getAliases(), ElementsAre("alias"));
    EXPECT_THAT(commands[0].getPermissions(), ElementsAre("a.right", "b.right"));
    ASSERT_EQ(description.getPermissions().size(), 1U);
    EXPECT_EQ(description.getPermissions()[0].getName(), "some.right");
}

}  // namespace

}  // namespace devhost
