// A plugin that never closes its forms, disabled by a reload or at shutdown. On a server the forms stay with the
// players, their callbacks pointing into the library closed under them, and answering or destroying one crashes
// the server. The dev host names each one at error level and destroys it while the library is still loaded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "loader/server_with_plugin.h"
#include "mapped_copies.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::string kLibrary = "fixture_leaves_forms_open.so";

std::string report(const std::string &player, int id, const std::string &title)
{
    return "Plugin leaves_forms_open left form " + std::to_string(id) + " \"" + title + "\" open with " + player +
           " when it was disabled: a server would keep it, its callbacks pointing into the closed library; the dev "
           "host destroys it before closing the library";
}

class FormsLeftOpen : public testing::Test {
protected:
    std::vector<HostEvent> errors;
    ServerWithPlugin host{FIXTURE_DIR "/" + kLibrary, [this](const HostEvent &event) {
                              if (event.error) {
                                  errors.push_back(event);
                              }
                          }};
    HostPlayer &steve = host.server().join("Steve", true);

    [[nodiscard]] std::vector<std::string> reports() const
    {
        return {host.formsLeftOpen().begin(), host.formsLeftOpen().end()};
    }
    [[nodiscard]] std::vector<std::string> errorLog() const
    {
        std::vector<std::string> lines;
        for (const auto &event : errors) {
            lines.push_back(event.subject + ": " + event.text);
        }
        return lines;
    }
};

TEST_F(FormsLeftOpen, AreReportedAndDestroyedAtAReloadBeforeTheLibraryCloses)
{
    static_cast<void>(host.server().dispatchCommand(steve, "/ask"));
    ASSERT_EQ(steve.heldForms(), 2U);

    host.reload();

    EXPECT_THAT(reports(), ElementsAre(report("Steve", 1, "§6Left open"), report("Steve", 2, "Also left open")));
    EXPECT_THAT(errorLog(), ElementsAre("Server: " + report("Steve", 1, "§6Left open"),
                                        "Server: " + report("Steve", 2, "Also left open")));
    EXPECT_EQ(steve.heldForms(), 0U);
    EXPECT_THROW(steve.submitForm(nlohmann::json::array({true})), std::logic_error);
    EXPECT_EQ(mappedCopiesOf(kLibrary), 1) << "the old library is unmapped and the new one loaded";

    // The forms of the plugin loaded again are its own, and answer as before.
    static_cast<void>(host.server().dispatchCommand(steve, "/ask"));
    steve.submitForm(nlohmann::json::array({true}));
    EXPECT_EQ(steve.chat().back().text, "submitted [true]");
}

TEST_F(FormsLeftOpen, AreReportedAndDestroyedAtShutdown)
{
    static_cast<void>(host.server().dispatchCommand(steve, "/ask"));

    host.shutDown();

    EXPECT_THAT(reports(), ElementsAre(HasSubstr("form 1"), HasSubstr("form 2")));
    EXPECT_EQ(steve.heldForms(), 0U);
    EXPECT_EQ(mappedCopiesOf(kLibrary), 0);
}

TEST_F(FormsLeftOpen, AreOnlyTheFormsStillHeldByPlayersStillHere)
{
    static_cast<void>(host.server().dispatchCommand(steve, "/ask"));
    steve.dismissForm();
    static_cast<void>(host.server().dispatchCommand(host.server().join("Alex", false), "/ask"));
    auto &bob = host.server().join("Bob", false);
    static_cast<void>(host.server().dispatchCommand(bob, "/ask"));
    host.server().leave(bob);

    host.reload();

    EXPECT_THAT(reports(), ElementsAre(report("Alex", 1, "§6Left open"), report("Alex", 2, "Also left open"),
                                       report("Steve", 2, "Also left open")));
    const auto &chat = steve.chat();
    ASSERT_GE(chat.size(), 2U);
    EXPECT_EQ(chat[chat.size() - 2].text, "closed") << "the form closed by its player ran its callback";
    EXPECT_EQ(chat.back().text, "§aReload complete.") << "the framework's word to its operators";

    host.reload();
    EXPECT_EQ(reports().size(), 3U) << "nothing is left open the second time";
}

}  // namespace

}  // namespace devhost
