#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "loader/server_with_plugin.h"
#include "server/host_logger.h"
#include "session/action_error.h"
#include "session/host_session.h"

namespace devhost {

namespace {

/// The forms fixture loaded in the dev host, with a player who is no operator and holds no right.
struct FormsSession {
    FormsSession() : host(FIXTURE_DIR "/fixture_forms.so"), alex(host.server().join("Alex", false)) {}

    [[nodiscard]] std::string lastMessage() const
    {
        return alex.chat().empty() ? "" : alex.chat().back().text;
    }
    [[nodiscard]] const BoundedRecord<std::string> &serverLog() const
    {
        return dynamic_cast<const HostLogger &>(host.server().getLogger()).lines();
    }

    ServerWithPlugin host;
    HostPlayer &alex;
};

TEST(HostFidelity, ACommandOpensForASenderHoldingAnyOneOfItsRights)
{
    struct Case {
        const char *granted;
        bool opens;
    };
    for (const auto &c : {Case{"", false}, Case{"fixture.first", true}, Case{"fixture.second", true}}) {
        FormsSession session;
        if (*c.granted != '\0') {
            session.alex.grant(c.granted);
        }
        EXPECT_EQ(session.host.server().dispatchCommand(session.alex, "/forms"), c.opens) << c.granted;
        EXPECT_EQ(session.lastMessage() == "forms ran", c.opens) << c.granted << ": " << session.lastMessage();
    }
    FormsSession session;
    EXPECT_TRUE(session.host.server().dispatchCommand(session.alex, "/open"))
        << "a command that names no right is open to all";
    EXPECT_EQ(session.lastMessage(), "open ran");
}

TEST(HostFidelity, TwoFormsAreAnsweredOrClosedEachByItself)
{
    FormsSession session;
    session.alex.grant("fixture.first");
    static_cast<void>(session.host.server().dispatchCommand(session.alex, "/forms two"));
    ASSERT_EQ(session.alex.heldForms(), 2U);
    session.alex.submitForm(nlohmann::json::array({true}));
    EXPECT_EQ(session.lastMessage(), "first submitted [true]");
    ASSERT_EQ(session.alex.heldForms(), 1U);
    session.alex.dismissForm();
    EXPECT_EQ(session.lastMessage(), "second closed");
    EXPECT_EQ(session.alex.openForm(), nullptr);
}

TEST(HostFidelity, ClosingFormsDestroysThemAllWithoutCallbacks)
{
    FormsSession session;
    session.alex.grant("fixture.second");
    static_cast<void>(session.host.server().dispatchCommand(session.alex, "/forms two"));
    const auto received = session.alex.chat().size();
    session.alex.closeForm();
    EXPECT_EQ(session.alex.heldForms(), 0U);
    EXPECT_EQ(session.alex.chat().size(), received);
}

TEST(HostFidelity, ACallbackThatThrowsIsLoggedAndTheSessionGoesOn)
{
    struct Case {
        void (*answer)(HostPlayer &);
        const char *logged;
    };
    const Case cases[] = {
        {[](HostPlayer &p) { p.submitForm(nlohmann::json::array()); },
         "[Server] Error occurred when calling a on submit callback of a form: submit went wrong"},
        {[](HostPlayer &p) { p.dismissForm(); },
         "[Server] Error occurred when calling a on close callback of a form: close went wrong"},
    };
    for (const auto &c : cases) {
        FormsSession session;
        session.alex.grant("fixture.first");
        static_cast<void>(session.host.server().dispatchCommand(session.alex, "/forms throwing"));
        c.answer(session.alex);
        EXPECT_THAT(session.serverLog(), ::testing::Contains(c.logged));
        EXPECT_EQ(session.alex.openForm(), nullptr);
        EXPECT_TRUE(session.host.server().dispatchCommand(session.alex, "/open")) << "the server goes on";
    }
}

// The framework's plugin manager names a plugin's logger by its prefix, or by its name in camel case without one.
TEST(HostFidelity, APluginWithoutAPrefixLogsUnderItsNameInCamelCase)
{
    ServerWithPlugin host(FIXTURE_DIR "/fixture_no_prefix.so");
    EXPECT_EQ(host.plugin().getDescription().getPrefix(), "");
    EXPECT_EQ(host.plugin().getLogger().getName(), "NoPrefix2x");
    EXPECT_THAT(host.pluginLog().lines(), ::testing::ElementsAre("[NoPrefix2x] enabled"));
    host.reload();
    EXPECT_THAT(host.pluginLog().lines(), ::testing::ElementsAre("[NoPrefix2x] enabled", "[NoPrefix2x] enabled"));
}

// The game parses a client's answer and the framework writes it out again in compact form for the plugin, so a
// plugin never receives text that is not JSON, nor JSON as it was typed.
TEST(HostFidelity, AnAnswerReachesThePluginAsTheFrameworkWritesItOutAgain)
{
    HostSession session(FIXTURE_DIR "/fixture_forms.so");
    session.setPermission("Steve", "fixture.first", true);
    session.runAsPlayer("Steve", "/forms two");
    const auto &steve = session.player("Steve");
    const auto received = steve.chat().size();
    for (const char *text : {"{bad", "", "[null, 1] // note", "[1e400]", "[true] [false]"}) {
        try {
            session.send("Steve", text);
            ADD_FAILURE() << "sent: " << text;
        }
        catch (const ActionError &error) {
            EXPECT_THAT(error.what(), ::testing::StartsWith("the answer is not JSON, so no server would pass it on: "
                                                            "[json.exception."))
                << text;
        }
        EXPECT_EQ(steve.chat().size(), received) << text << " reached the plugin";
        EXPECT_EQ(steve.heldForms(), 2U) << text;
    }
    // Writing out an answer nested deeper than this would overflow the stack; no client nests at all.
    const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    EXPECT_THROW(session.send("Steve", nested(1001)), ActionError);
    EXPECT_THROW(session.send("Steve", nested(100000)), ActionError);
    EXPECT_EQ(steve.chat().size(), received);
    session.send("Steve", nested(1000));
    EXPECT_EQ(steve.chat().back().text, "first submitted " + nested(1000));
    session.send("Steve", "[null,  1 , true]");
    EXPECT_EQ(steve.chat().back().text, "second submitted [null,1,true]");
    session.runAsPlayer("Steve", "/forms two");
    session.send("Steve", R"( {"b": "§a史蒂夫", "a": 1.50} )");
    EXPECT_EQ(steve.chat().back().text, R"(first submitted {"a":1.5,"b":"§a史蒂夫"})");
    // The fixture leaves its forms to the player; none may outlive its library.
    session.close("Steve");
    EXPECT_EQ(steve.heldForms(), 0U);
}

}  // namespace

}  // namespace devhost
