#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "server/host_logger.h"
#include "session/action_error.h"
#include "session/host_session.h"

namespace devhost {

namespace {

/// The forms fixture with Steve allowed to ask for its forms.
struct ButtonFormsSession {
    ButtonFormsSession()
    {
        session.setPermission("Steve", "fixture.first", true);
    }

    /// What the plugin told Steve after `line` opened a form and `answer` answered it.
    std::vector<std::string> told(const std::string &line, const std::function<void(HostSession &)> &answer)
    {
        session.runAsPlayer("Steve", line);
        const auto &steve = session.player("Steve");
        const auto before = steve.chat().size();
        answer(session);
        std::vector<std::string> lines;
        for (auto index = before; index < steve.chat().size(); ++index) {
            lines.push_back(steve.chat()[index].text);
        }
        return lines;
    }

    [[nodiscard]] const BoundedRecord<std::string> &serverLog() const
    {
        return dynamic_cast<const HostLogger &>(session.server().getLogger()).lines();
    }

    HostSession session{FIXTURE_DIR "/fixture_forms.so"};
};

using ::testing::ElementsAre;

// An action form's button sends its number among the buttons, a message form's first button true and its second
// false; the framework hands an action form's callback that number, then runs the button's own click callback, and
// a message form's 0 for true and 1 for false.
TEST(ButtonForms, APressedButtonReachesThePluginAsTheFrameworkPassesItOn)
{
    struct Case {
        const char *line;
        std::function<void(HostSession &)> answer;
        std::vector<std::string> told;
    };
    const auto press = [](std::size_t button) { return [button](HostSession &s) { s.press("Steve", button); }; };
    const auto send = [](const char *text) { return [text](HostSession &s) { s.send("Steve", text); }; };
    const Case cases[] = {
        {"/forms action", press(0), {"action submitted 0"}},
        {"/forms action", press(1), {"action submitted 1", "South clicked"}},
        {"/forms action", send("1"), {"action submitted 1", "South clicked"}},
        // As the framework: a number past the buttons reaches the callback, and no button is clicked.
        {"/forms action", send("7"), {"action submitted 7"}},
        // The framework's JSON library reads true as 1 into an int.
        {"/forms action", send("true"), {"action submitted 1", "South clicked"}},
        {"/forms action", [](HostSession &s) { s.close("Steve"); }, {"action closed"}},
        {"/forms message", press(0), {"message submitted 0"}},
        {"/forms message", press(1), {"message submitted 1"}},
        {"/forms message", send("true"), {"message submitted 0"}},
        {"/forms message", send("false"), {"message submitted 1"}},
        {"/forms message", [](HostSession &s) { s.close("Steve"); }, {"message closed"}},
    };
    for (const auto &c : cases) {
        ButtonFormsSession forms;
        EXPECT_EQ(forms.told(c.line, c.answer), c.told) << c.line;
        EXPECT_EQ(forms.session.player("Steve").heldForms(), 0U) << c.line;
    }
}

// The framework reads the answer inside the catch around the callbacks: one of another kind is logged as the
// callback's error, and the form is gone.
TEST(ButtonForms, AnAnswerOfAnotherKindIsLoggedAsTheFrameworkLogsIt)
{
    struct Case {
        const char *line;
        const char *text;
        const char *logged;
    };
    const Case cases[] = {
        {"/forms message", "1", "type must be boolean, but is number"},
        {"/forms message", "[true]", "type must be boolean, but is array"},
        {"/forms action", "\"1\"", "type must be number, but is string"},
        {"/forms action", "null", "type must be number, but is null"},
    };
    for (const auto &c : cases) {
        ButtonFormsSession forms;
        EXPECT_THAT(forms.told(c.line, [&](HostSession &s) { s.send("Steve", c.text); }), ElementsAre()) << c.text;
        EXPECT_THAT(forms.serverLog(),
                    ::testing::Contains(::testing::AllOf(
                        ::testing::StartsWith("[Server] Error occurred when calling a on submit callback of a form: "),
                        ::testing::HasSubstr(c.logged))))
            << c.text;
        EXPECT_EQ(forms.session.player("Steve").heldForms(), 0U) << c.text;
    }
}

// What no client sends, or what is asked of the wrong kind of form, is refused before anything changes.
TEST(ButtonForms, WhatNoButtonAnswersIsRefusedAndTheFormStays)
{
    struct Case {
        const char *line;
        std::function<void(HostSession &)> act;
        ActionError::Problem problem;
        const char *message;
    };
    const Case cases[] = {
        {"/forms action", [](HostSession &s) { s.press("Steve", 2); }, ActionError::Problem::BadValue,
         "button 2 does not exist; the form has 0 to 1"},
        {"/forms message", [](HostSession &s) { s.press("Steve", 2); }, ActionError::Problem::BadValue,
         "button 2 does not exist; the form has 0 to 1"},
        {"/forms action", [](HostSession &s) { s.send("Steve", "1e10"); }, ActionError::Problem::BadValue,
         "the answer 10000000000.0 is no button's: the framework reads an action form's answer into an int, which "
         "cannot hold it"},
        {"/forms action", [](HostSession &s) { s.send("Steve", "-3000000000"); }, ActionError::Problem::BadValue,
         "the answer -3000000000 is no button's: the framework reads an action form's answer into an int, which "
         "cannot hold it"},
        {"/forms action", [](HostSession &s) { static_cast<void>(s.answer("Steve")); },
         ActionError::Problem::NoFormOpen,
         "Steve's open form is an action form, answered by pressing one of its buttons"},
        {"/forms message", [](HostSession &s) { s.set("Steve", 0, "true"); }, ActionError::Problem::NoFormOpen,
         "Steve's open form is a message form, answered by pressing one of its buttons"},
        {"/forms two", [](HostSession &s) { s.press("Steve", 0); }, ActionError::Problem::NoFormOpen,
         "Steve's open form is a modal form, answered by setting its controls and submitting it"},
    };
    for (const auto &c : cases) {
        ButtonFormsSession forms;
        const auto held = [&] { return forms.session.player("Steve").heldForms(); };
        try {
            forms.told(c.line, c.act);
            ADD_FAILURE() << c.message;
        }
        catch (const ActionError &error) {
            EXPECT_EQ(error.problem(), c.problem) << c.message;
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_GE(held(), 1U) << c.message;
        forms.session.close("Steve");
    }
}

}  // namespace

}  // namespace devhost
