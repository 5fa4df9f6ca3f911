/*
 * Drives the plugin through a whole console session: Steve opens the form, sets every step slider
 * and submits, first with everything off, then with everything on. Each round checks the commands
 * that reached the server, then the resulting world, then the report in Steve's chat. Starting
 * with off means the second round has to turn every rule from false to true.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "console/console_session.h"
#include "console/text_style.h"
#include "session/host_session.h"

namespace devhost {

namespace {

/// The form's switches: the step sliders, by index.
std::vector<std::size_t> switchControls(const HostPlayer &player)
{
    // The player must have a form open, and std::get throws if it is not a modal one.
    const auto &form = std::get<endstone::ModalForm>(*player.openForm());
    std::vector<std::size_t> indices;
    const auto controls = form.getControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (std::holds_alternative<endstone::StepSlider>(controls[i])) {
            indices.push_back(i);
        }
    }
    return indices;
}

TEST(EveryRule, SwitchedOffAndBackOnTheWorldFollows)
{
    std::ostringstream out;
    HostSession host(TAVRIN_PLUGIN_LIBRARY);
    ConsoleSession session(host, out, TextStyle(false));
    const auto &server = host.server();
    const auto &steve = host.player("Steve");
    // A second world from the same rule set, never sent a command, supplies the starting values
    // for the untouched rules.
    const WorldState fresh(host.server().world().ruleSet());

    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        session.run("/tavrin");
        const auto switches = switchControls(steve);
        for (const auto index : switches) {
            // Slider position 0 is off and 2 is on; "set Steve 4 0" would switch off the control
            // at index 4.
            session.run("set Steve " + std::to_string(index) + (on ? " 2" : " 0"));
        }
        // The dispatch list keeps growing across rounds, so this marks where the current submit
        // begins.
        const auto before = server.dispatched().size();
        session.run("submit Steve");

        // A set, so that a rule sent twice cannot make up for one left out.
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
        const auto &report = steve.chat().back().text;
        EXPECT_TRUE(report.ends_with("\n§a✓ " + std::to_string(switches.size()) + " 项设置已成功应用！")) << report;
    }
}

}  // namespace

}  // namespace devhost
