#include <gtest/gtest.h>

#include <string>

#include "server/world_state.h"
#include "session/host_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

// Two operators with the form open at once: each answer is handled by itself, reported to its own player, and
// the form opened second does not change what the first one's report names as the old value.
TEST(TwoOperators, EachAnswersTheirOwnFormAndHearsOnlyOfTheirOwnChanges)
{
    HostSession session(TAVRIN_PLUGIN_PATH);
    session.join("Alex", true);
    ASSERT_TRUE(session.runAsPlayer("Steve", "/tavrin"));
    ASSERT_TRUE(session.runAsPlayer("Alex", "/tavrin"));
    ASSERT_EQ(session.server().findPlayer("Steve")->heldForms(), 1U);
    ASSERT_EQ(session.server().findPlayer("Alex")->heldForms(), 1U);

    session.set("Alex", settingsControl("keepinventory"), "2");
    session.send("Alex", session.answer("Alex").text());
    session.set("Steve", settingsControl("spawnradius"), "10");
    session.send("Steve", session.answer("Steve").text());

    const auto &server = session.server();
    EXPECT_EQ(server.findPlayer("Alex")->chat().back().text,
              "§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§a✓ 1 项设置已成功应用！");
    EXPECT_EQ(server.findPlayer("Steve")->chat().back().text,
              "§l§6━━━ 本次变更内容 ━━━\n§e出生点范围§r: §c5 §3→ §a10\n§a✓ 1 项设置已成功应用！");
    EXPECT_EQ(server.findPlayer("Steve")->heldForms(), 0U);
    EXPECT_EQ(server.findPlayer("Alex")->heldForms(), 0U);
    EXPECT_EQ(WorldState::format(*server.world().rule("keepinventory")), "true");
    EXPECT_EQ(WorldState::format(*server.world().rule("spawnradius")), "10");
}

}  // namespace

}  // namespace devhost
