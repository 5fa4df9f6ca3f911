#include <gtest/gtest.h>

#include <string>

#include "server/bounded_record.h"
#include "server/host_logger.h"
#include "session/host_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

// Each answered form leaves an opening notice and a report in the chat, and a command or more as the console.
TEST(LongSession, KeepsTheLatestOfEachRecordAndCountsWhatItDropped)
{
    constexpr std::size_t kept = BoundedRecord<ChatLine>::kKept;
    constexpr std::size_t forms = kept;
    HostSession session(TAVRIN_PLUGIN_PATH);
    for (std::size_t i = 0; i < forms; ++i) {
        session.runAsPlayer("Steve", "/tavrin");
        session.set("Steve", settingsControl("keepinventory"), i % 2 == 0 ? "2" : "0");
        session.send("Steve", session.answer("Steve").text());
    }
    const auto &server = session.server();
    const auto &chat = server.findPlayer("Steve")->chat();
    EXPECT_EQ(chat.size(), kept);
    EXPECT_EQ(chat.total(), 2 * forms);
    // The kept lines are the last forms' notices and reports, oldest first, in the order they came: form i
    // switched keepinventory on when i was even.
    const auto report = [](bool on) {
        return std::string("§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ ") + (on ? "§a开启" : "§c关闭") +
               "\n§a✓ 1 项设置已成功应用！";
    };
    const std::size_t firstKeptForm = forms - kept / 2;
    for (std::size_t line = 0; line < kept; ++line) {
        const auto form = firstKeptForm + line / 2;
        ASSERT_EQ(chat[line].text, line % 2 == 0 ? "§a正在打开Tavrin" : report(form % 2 == 0)) << "kept line " << line;
    }
    EXPECT_EQ(server.dispatched().size(), kept);
    EXPECT_EQ(server.dispatched().total(), 2 * forms) << "one /tavrin and one gamerule a form";
    EXPECT_EQ(server.dispatched().back().commandLine, "gamerule keepinventory false");
    EXPECT_EQ(session.events().size(), kept);
    EXPECT_GT(session.events().dropped(), 0U);
    EXPECT_EQ(server.console().messages().size(), kept);
}

}  // namespace

}  // namespace devhost
