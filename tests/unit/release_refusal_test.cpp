#include <endstone/command/command.h>
#include <endstone/command/console_command_sender.h>
#include <endstone/player.h>
#include <endstone/plugin/plugin_description.h>
#include <endstone/server.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "loader/plugin_manager.h"
#include "plugin/release_refusal.h"
#include "plugin/tavrin.h"
#include "versions/framework_release.h"

namespace tavrin {

namespace {

using ::testing::HasSubstr;
using ::testing::Return;
using ::testing::StrictMock;
using ::testing::Throw;

// Strict: every call that a test does not expect fails it.
class MockServer : public endstone::Server {
public:
    MOCK_METHOD(std::string, getVersion, (), (const, override));
    MOCK_METHOD(std::string, getMinecraftVersion, (), (const, override));
    MOCK_METHOD(endstone::Logger &, getLogger, (), (const, override));
    MOCK_METHOD(endstone::ConsoleCommandSender &, getCommandSender, (), (const, override));
    MOCK_METHOD(bool, dispatchCommand, (endstone::CommandSender &, std::string), (const, override));
    MOCK_METHOD(std::vector<endstone::Player *>, getOnlinePlayers, (), (const, override));
    MOCK_METHOD(endstone::Player *, getPlayer, (endstone::UUID), (const, override));
    MOCK_METHOD(endstone::Player *, getPlayer, (std::string), (const, override));
};

class MockLogger : public endstone::Logger {
public:
    MOCK_METHOD(void, setLevel, (Level), (override));
    MOCK_METHOD(bool, isEnabledFor, (Level), (const, override));
    MOCK_METHOD(std::string_view, getName, (), (const, override));
    MOCK_METHOD(void, log, (Level, std::string_view), (const, override));
};

class MockPlayer : public endstone::Player {
public:
    MOCK_METHOD(bool, hasPermission, (std::string), (const, override));
    MOCK_METHOD(void, sendMessage, (const endstone::Message &), (const, override));
    MOCK_METHOD(void, sendErrorMessage, (const endstone::Message &), (const, override));
    MOCK_METHOD(endstone::Server &, getServer, (), (const, override));
    MOCK_METHOD(std::string, getName, (), (const, override));
    MOCK_METHOD(endstone::ConsoleCommandSender *, asConsole, (), (const, override));
    MOCK_METHOD(endstone::Player *, asPlayer, (), (const, override));
    MOCK_METHOD(bool, isOp, (), (const, override));
    MOCK_METHOD(void, setOp, (bool), (override));
    MOCK_METHOD(endstone::UUID, getUniqueId, (), (const, override));
    MOCK_METHOD(void, sendForm, (FormVariant), (override));
    MOCK_METHOD(void, closeForm, (), (override));
};

class DescribedTavrin : public Tavrin {
public:
    [[nodiscard]] const endstone::PluginDescription &getDescription() const override
    {
        return description_;
    }

private:
    endstone::PluginDescription description_{"tavrin", "1.0.0"};
};

const ReleaseRange kLine{*versions::FrameworkRelease::parse("0.10.2"), "0.10.18"};

std::optional<Refusal> refusalAt(const std::string &version)
{
    StrictMock<MockServer> server;
    EXPECT_CALL(server, getVersion()).WillOnce(Return(version));
    return refusalOn(server, kLine);
}

// Older than the line's oldest release, in any spelling, or unreadable: refused; anything else runs.
TEST(ReleaseRefusal, RefusesOlderAndUnreadableReleasesOnly)
{
    for (const char *older : {"0.10.1", "0.10.1.dev3+gabc", "0.10.2.dev1", "0.10.2rc1", "0.10", "0.10.0", "0.9.9"}) {
        const auto refusal = refusalAt(older);
        ASSERT_TRUE(refusal.has_value()) << older;
        EXPECT_EQ(refusal->logLine, "Endstone " + std::string(older) +
                                        " is older than the releases this file of the plugin is for, Endstone "
                                        "0.10.2 to 0.10.18, and its calls would reach other functions there: "
                                        "/tavrin is refused. Update the server to Endstone 0.10.2 or later.");
        EXPECT_EQ(refusal->senderText, "§c本插件文件只适用于 Endstone 0.10.2 至 0.10.18，不能在本服务器的 Endstone " +
                                           std::string(older) + " 上运行");
    }
    for (const char *unreadable : {"", "garbage", "v0.10.18"}) {
        const auto refusal = refusalAt(unreadable);
        ASSERT_TRUE(refusal.has_value()) << unreadable;
        EXPECT_THAT(refusal->logLine, HasSubstr("(Server::getVersion() gave '" + std::string(unreadable) + "')"));
        EXPECT_EQ(refusal->senderText,
                  "§c无法读取本服务器的 Endstone 版本，本插件文件只适用于 Endstone 0.10.2 至 0.10.18");
    }
    for (const char *runs :
         {"0.10.2", "0.10.2+g1a2b3c4", "0.10.2.post1", "0.10.18", "0.10.19.dev3+g1a2b3c4", "0.11.0"}) {
        EXPECT_FALSE(refusalAt(runs).has_value()) << runs;
    }
}

TEST(ReleaseRefusal, AFailingGetVersionIsRefusedNotPassedOn)
{
    StrictMock<MockServer> server;
    EXPECT_CALL(server, getVersion()).WillOnce(Throw(std::runtime_error("no version here"))).WillOnce(Throw(42));
    const auto thrown = refusalOn(server, kLine);
    ASSERT_TRUE(thrown.has_value());
    EXPECT_THAT(thrown->logLine, HasSubstr("(Server::getVersion() failed: no version here)"));
    EXPECT_TRUE(refusalOn(server, kLine).has_value());
}

// A line with no oldest release asks the server nothing.
TEST(ReleaseRefusal, NoRangeNoQuestion)
{
    StrictMock<MockServer> server;
    EXPECT_FALSE(refusalOn(server, std::nullopt).has_value());
}

// This build's own range: the stand-in's headers are the 0.10 line's, and its oldest release reads.
TEST(ReleaseRefusal, ThisFileIsForItsLine)
{
    const auto releases = releasesOfThisFile();
    ASSERT_TRUE(releases.has_value());
    EXPECT_EQ(releases->newest, ENDSTONE_VERSION);
    EXPECT_LT(releases->oldest, *versions::FrameworkRelease::parse(releases->newest));
}

std::string plainText(const endstone::Message &message)
{
    const auto *text = std::get_if<std::string>(&message);
    return text != nullptr ? *text : "<translatable>";
}

// On a refused release the plugin reads the version once, logs one error, and answers each /tavrin through the
// sender alone: no player call, no command, no other call on the server or the logger.
TEST(ReleaseRefusal, TheRefusedPluginCallsOnlyWhatKeepsItsSlot)
{
    StrictMock<MockServer> server;
    StrictMock<MockLogger> logger;
    StrictMock<MockPlayer> steve;
    EXPECT_CALL(server, getVersion()).WillOnce(Return("0.10.1"));
    EXPECT_CALL(logger, log(endstone::Logger::Error, HasSubstr("Endstone 0.10.1 is older than")));
    std::vector<std::string> told;
    EXPECT_CALL(steve, sendErrorMessage).Times(2).WillRepeatedly([&](const endstone::Message &message) {
        told.push_back(plainText(message));
    });

    DescribedTavrin plugin;
    endstone::core::EndstonePluginManager::attach(plugin, logger, server);
    endstone::core::EndstonePluginManager::enable(plugin);
    const endstone::Command tavrin("tavrin");
    EXPECT_TRUE(plugin.onCommand(steve, tavrin, {}));
    EXPECT_TRUE(plugin.onCommand(steve, tavrin, {"extra"}));
    endstone::core::EndstonePluginManager::disable(plugin);
    EXPECT_EQ(told, std::vector<std::string>(2, refusalAt("0.10.1")->senderText));
}

// On a release it is for, the plugin enables as ever.
TEST(ReleaseRefusal, OnItsOldestReleaseThePluginEnablesAsEver)
{
    StrictMock<MockServer> server;
    StrictMock<MockLogger> logger;
    EXPECT_CALL(server, getVersion()).WillOnce(Return("0.10.2"));
    EXPECT_CALL(logger, log(endstone::Logger::Info, std::string_view("Tavrin by Varnok Enabled!")));
    DescribedTavrin plugin;
    endstone::core::EndstonePluginManager::attach(plugin, logger, server);
    endstone::core::EndstonePluginManager::enable(plugin);
    ::testing::Mock::VerifyAndClearExpectations(&logger);
    EXPECT_CALL(logger, log(endstone::Logger::Info, std::string_view("Tavrin by Varnok Disabled!")));
    endstone::core::EndstonePluginManager::disable(plugin);
}

}  // namespace

}  // namespace tavrin
