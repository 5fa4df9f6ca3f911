#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "loader/dev_host.h"
#include "server/host_logger.h"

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

    DevHost host;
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
        EXPECT_EQ(session.host.runAsPlayer("Alex", "/forms"), c.opens) << c.granted;
        EXPECT_EQ(session.lastMessage() == "forms ran", c.opens) << c.granted << ": " << session.lastMessage();
    }
    FormsSession session;
    EXPECT_TRUE(session.host.runAsPlayer("Alex", "/open")) << "a command that names no right is open to all";
    EXPECT_EQ(session.lastMessage(), "open ran");
}

TEST(HostFidelity, TwoFormsAreAnsweredOrClosedEachByItself)
{
    FormsSession session;
    session.alex.grant("fixture.first");
    session.host.runAsPlayer("Alex", "/forms two");
    ASSERT_EQ(session.alex.heldForms(), 2U);
    session.alex.submitForm("[true]");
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
    session.host.runAsPlayer("Alex", "/forms two");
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
        {[](HostPlayer &p) { p.submitForm("[]"); },
         "[Server] Error occurred when calling a on submit callback of a form: submit went wrong"},
        {[](HostPlayer &p) { p.dismissForm(); },
         "[Server] Error occurred when calling a on close callback of a form: close went wrong"},
    };
    for (const auto &c : cases) {
        FormsSession session;
        session.alex.grant("fixture.first");
        session.host.runAsPlayer("Alex", "/forms throwing");
        c.answer(session.alex);
        EXPECT_THAT(session.serverLog(), ::testing::Contains(c.logged));
        EXPECT_EQ(session.alex.openForm(), nullptr);
        EXPECT_TRUE(session.host.runAsPlayer("Alex", "/open")) << "the server goes on";
    }
}

}  // namespace
