#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "server/host_server.h"

namespace devhost {

namespace {

// The game takes player names without regard to ASCII case, so the server lets no second player in under a name
// that differs only in case: a plugin that looks a player up by name would find one of them only.
TEST(ServerJoin, RefusesANameThatOneHereHasInAnyCase)
{
    struct Case {
        const char *name;
        const char *refusal;
    };
    for (const auto &c :
         {Case{"Steve", "Steve is already here"}, Case{"steve", "Steve is already here, and names ignore case"},
          Case{"sTEVE", "Steve is already here, and names ignore case"}}) {
        HostServer server;
        server.join("Steve", true);
        try {
            server.join(c.name, false);
            ADD_FAILURE() << c.name << " joined";
        }
        catch (const std::invalid_argument &refused) {
            EXPECT_EQ(std::string(refused.what()), c.refusal);
        }
        EXPECT_EQ(server.players().size(), 1U) << c.name;
        EXPECT_TRUE(server.findPlayer(c.name)->isOp()) << c.name << ": the player here is the one who joined first";
    }
}

TEST(ServerJoin, LetsInNamesThatDifferInMoreThanCase)
{
    HostServer server;
    server.join("Steve", true);
    for (const char *name : {"Steve2", "Stevé", "Alex"}) {
        EXPECT_EQ(server.join(name, false).getName(), name);
    }
    EXPECT_EQ(server.players().size(), 4U);
    EXPECT_EQ(server.findPlayer("STEVé")->getName(), "Stevé");
}

}  // namespace

}  // namespace devhost
