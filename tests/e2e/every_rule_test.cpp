/*
 * Plays a player's whole visit to the settings form through console commands: open it, set each
 * switch, submit, then compare the commands the server dispatched, the world's rules and the chat
 * report with what was asked. Both passes share one host, so the second starts from the world the
 * first left.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <variant>

#include "catalogue/builtin_rules.h"
#include "console/console_session.h"
#include "console/text_style.h"
#include "session/host_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

TEST(EveryRule, SwitchedOffAndBackOnTheWorldFollows)
{
    std::ostringstream out;
    HostSession host(TAVRIN_PLUGIN_LIBRARY);
    ConsoleSession session(host, out, TextStyle(false));
    const auto &server = host.server();
    const auto &steve = host.player("Steve");
    // A separate state made from the same rule set, which no command reaches, kept as the baseline
    // for what must not change.
    const WorldState fresh(host.server().world().ruleSet());

    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        session.run("/tavrin");
        const auto switches = tavrin::builtinBoolRules();
        for (const auto &rule : switches) {
            session.run("set Steve " + std::to_string(settingsControl(rule.key)) + (on ? " 2" : " 0"));
        }
        // The dispatch list keeps growing across passes; without this mark the "on" pass would
        // also read the "false" commands of the "off" pass.
        const auto before = server.dispatched().size();
        session.run("submit Steve");

        // Holds distinct rule names, so the size check means that each switch got a command, even
        // one whose value was already the one sent.
        std::set<std::string> switched;
        for (auto i = before; i < server.dispatched().size(); ++i) {
            const auto &command = server.dispatched()[i];
            EXPECT_EQ(command.sender, "Server");
            EXPECT_TRUE(command.success) << command.commandLine;
            std::istringstream words(command.commandLine);
            std::string verb, rule, value;
            words >> verb >> rule >> value;
            EXPECT_EQ(verb, "gamerule");
            EXPECT_EQ(value, on ? "true" : "false");
            switched.insert(rule);
        }
        EXPECT_EQ(switched.size(), switches.size());

        // Every switch rule of the world now has the value sent; the numbers and the difficulty are untouched.
        for (const auto &[name, value] : server.world().rules()) {
            if (std::holds_alternative<bool>(value)) {
                EXPECT_EQ(value, WorldState::RuleValue(on)) << name;
                EXPECT_TRUE(switched.count(name)) << name;
            }
            else {
                EXPECT_EQ(value, fresh.rules().at(name)) << name;
            }
        }
        EXPECT_EQ(server.world().difficulty(), fresh.difficulty());
        // The leading line break pins the whole count: with 12 switches, a report of 112 would not
        // match.
        const auto &report = steve.chat().back().text;
        EXPECT_TRUE(report.ends_with("\n§a✓ " + std::to_string(switches.size()) + " 项设置已成功应用！")) << report;
    }
}

}  // namespace

}  // namespace devhost
