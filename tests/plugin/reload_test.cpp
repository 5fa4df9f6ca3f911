// The framework's reload disables the plugin, deletes it and closes its library while players still hold the
// forms it sent; a form holding callbacks into a closed library crashes the server when it is answered or
// destroyed. So the plugin closes its own forms when disabled, and only those; the dev host reports and destroys
// any form still held then, so its reports are the forms the plugin left open.

#include <unistd.h>

#include <endstone/form/modal_form.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "client/form_answer.h"
#include "loader/load_error.h"
#include "mapped_copies.h"
#include "plugin_session.h"
#include "session/action_error.h"
#include "session/event_words.h"
#include "session/host_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::NotNull;

/// A form another plugin might have sent; the plugin must leave it open.
endstone::ModalForm foreignForm()
{
    endstone::ModalForm form;
    form.setTitle(endstone::Message{"another plugin's form"});
    return form;
}

/// Steve answers the form he has open, leaving every control as shown.
void answerUnchanged(PluginSession &session)
{
    session.submit(FormAnswer(std::get<endstone::ModalForm>(*session.steve.openForm())).text());
}

/// A copy of the plugin's library under this name, in a folder of its own, for a test to change under the host;
/// both go with it.
struct OwnPluginFile {
    explicit OwnPluginFile(const std::string &name)
        : folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))), path(folder / name)
    {
        std::filesystem::create_directories(folder);
        restore();
    }
    ~OwnPluginFile()
    {
        std::filesystem::remove_all(folder);
    }
    OwnPluginFile(const OwnPluginFile &) = delete;
    OwnPluginFile &operator=(const OwnPluginFile &) = delete;

    void restore() const
    {
        std::filesystem::copy_file(TAVRIN_PLUGIN_PATH, path, std::filesystem::copy_options::overwrite_existing);
    }

    std::filesystem::path folder;
    std::filesystem::path path;
};

std::vector<std::string> formsLeftOpen(const ServerWithPlugin &host)
{
    return {host.formsLeftOpen().begin(), host.formsLeftOpen().end()};
}

TEST(Reload, ClosesTheFormTheOldPluginLeftOpenWithoutAnyCallback)
{
    PluginSession session;
    session.openForm();
    const auto before = session.host.server().dispatched().size();
    session.host.reload();

    EXPECT_EQ(session.steve.openForm(), nullptr);
    EXPECT_THROW(session.steve.submitForm(nlohmann::json::parse("[null,3]")), std::logic_error)
        << "as for any player without a form";
    EXPECT_EQ(session.host.server().dispatched().size(), before);
    const auto &chat = session.steve.chat();
    ASSERT_GE(chat.size(), 2U);
    EXPECT_EQ(chat[chat.size() - 2].text, "§a正在打开Tavrin") << "closed by the plugin: no cancel notice";
    EXPECT_EQ(chat.back().text, "§aReload complete.") << "the framework's word to its operators";
    EXPECT_THAT(formsLeftOpen(session.host), IsEmpty());

    // The new plugin object serves a new form as before.
    auto answer = session.unchangedAnswer();
    answer[settingsControl("keepinventory")] = 2;
    EXPECT_THAT(session.submit(answer.dump()), ElementsAre("gamerule keepinventory true"));
}

TEST(Reload, TellsThePlayersOnTheAdministratorsChannelThatItIsOver)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", false);
    auto &bob = session.host.server().join("Bob", false);
    bob.grant("endstone.broadcast.admin");
    auto &carl = session.host.server().join("Carl", true);
    carl.revoke("endstone.broadcast.admin");
    session.host.reload();

    const auto told = [](const HostPlayer &player) {
        return !player.chat().empty() && player.chat().back().text == "§aReload complete.";
    };
    EXPECT_TRUE(told(session.steve)) << "an operator";
    EXPECT_FALSE(told(alex)) << "a player who is not one";
    EXPECT_TRUE(told(bob)) << "a player granted the channel's right";
    EXPECT_FALSE(told(carl)) << "an operator whose right to the channel was revoked";
}

TEST(Reload, ClosesNothingOnceTheFormIsAnsweredOrClosed)
{
    const struct {
        const char *how;
        void (*finish)(PluginSession &);
    } cases[] = {
        {"answered", answerUnchanged},
        {"closed by the player", [](PluginSession &s) { s.steve.dismissForm(); }},
        {"answered, reopened and answered",
         [](PluginSession &s) {
             answerUnchanged(s);
             s.openForm();
             answerUnchanged(s);
         }},
    };
    for (const auto &c : cases) {
        PluginSession session;
        session.openForm();
        c.finish(session);
        session.steve.sendForm(foreignForm());
        session.host.reload();
        EXPECT_THAT(formsLeftOpen(session.host), ElementsAre(HasSubstr("\"another plugin's form\" open with Steve")))
            << c.how;
    }
}

TEST(Reload, APlayerWhoLeftWithTheFormOpenIsSkipped)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", false);
    alex.sendForm(foreignForm());
    session.openForm();
    session.host.server().leave(session.steve);

    session.host.reload();

    EXPECT_THAT(formsLeftOpen(session.host), ElementsAre(HasSubstr("\"another plugin's form\" open with Alex")));
    const auto &serverLog = dynamic_cast<const HostLogger &>(session.host.server().getLogger()).lines();
    EXPECT_THAT(serverLog, ElementsAre(HasSubstr("open with Alex")));
}

TEST(Reload, EachPlayerWithTheFormHasItClosed)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", true);
    session.openForm();
    static_cast<void>(session.host.server().dispatchCommand(alex, "/tavrin"));
    ASSERT_THAT(alex.openForm(), NotNull());

    session.host.reload();

    EXPECT_EQ(session.steve.openForm(), nullptr);
    EXPECT_EQ(alex.openForm(), nullptr);
}

TEST(Reload, TheLogPrefixFollowsThePluginLoaded)
{
    const OwnPluginFile library("endstone_swapped.so");
    {
        ServerWithPlugin host(library.path.string());
        EXPECT_EQ(host.pluginLog().getName(), "Tavrin");
        std::filesystem::copy_file(FIXTURE_DIR "/fixture_forms.so", library.path,
                                   std::filesystem::copy_options::overwrite_existing);
        host.reload();
        EXPECT_EQ(host.pluginLog().getName(), "Forms");
        EXPECT_EQ(mappedCopiesOf("endstone_swapped.so"), 1) << "the plugin's library is gone, the fixture's loaded";
    }
    EXPECT_EQ(mappedCopiesOf("endstone_swapped.so"), 0) << "the fixture's library is gone too";
}

// The console and the page show the session's events, each in the words eventWords gives.
TEST(Reload, AFileThatCannotBeLoadedAgainIsAnEventThatSaysWhyAndThatNoPluginIsLoaded)
{
    const OwnPluginFile library("endstone_removed.so");
    HostSession session(library.path.string());
    std::filesystem::remove(library.path);
    const auto reason =
        "the plugin could not be loaded again, so none is loaded now: cannot load " + library.path.string();
    try {
        session.reload();
        ADD_FAILURE() << "the reload of a removed file succeeded";
    }
    catch (const ActionError &error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith(reason));
    }
    const auto &events = session.events();
    const auto &failed = std::get<SessionEvent>(events[events.size() - 1]);
    EXPECT_EQ(failed.kind, SessionEvent::Kind::ReloadFailed);
    EXPECT_TRUE(failed.error);
    EXPECT_THAT(eventWords(failed).joined(), ::testing::StartsWith("§c" + reason));
    const auto told = eventWords(events[events.size() - 2]);
    EXPECT_EQ(told.lead + told.joined(), "§7to Steve: §r§aReload complete.§r")
        << "the framework tells its operators the reload is over, however it went";
    const auto disabled = eventWords(events[events.size() - 3]);
    EXPECT_EQ(disabled.lead + disabled.joined(), "§8[Tavrin]§r Tavrin by Varnok Disabled!§r");
    EXPECT_THROW(static_cast<void>(session.pluginDescription()), std::logic_error);
    EXPECT_FALSE(session.runAsPlayer("Steve", "/tavrin")) << "no plugin answers /tavrin";
}

TEST(Reload, OfAFileCutShortSinceFailsAndTheServerGoesOnWithoutThePlugin)
{
    const OwnPluginFile library("endstone_cut.so");
    ServerWithPlugin host(library.path.string());
    for (const std::uintmax_t length : {0, 1000, 4096, 100000}) {
        std::filesystem::resize_file(library.path, length);
        try {
            host.reload();
            ADD_FAILURE() << "a library cut to " << length << " bytes was loaded";
        }
        catch (const LoadError &error) {
            EXPECT_THAT(error.what(), HasSubstr("cannot load " + library.path.string() + ": ")) << length;
        }
        EXPECT_THROW(static_cast<void>(host.plugin()), std::logic_error) << "no plugin is loaded";
        EXPECT_TRUE(host.runAsConsole("difficulty hard")) << "the server goes on";
        library.restore();
        host.reload();
        EXPECT_EQ(host.plugin().getName(), "tavrin");
    }
}

TEST(Reload, UnmapsTheOldLibraryAndLoadsAFreshCopy)
{
    const auto name = std::filesystem::path(TAVRIN_PLUGIN_PATH).filename().string();
    {
        PluginSession session;
        ASSERT_EQ(mappedCopiesOf(name), 1);
        for (int i = 0; i < 3; ++i) {
            session.host.reload();
            EXPECT_EQ(mappedCopiesOf(name), 1) << "after reload " << i + 1;
        }
    }
    EXPECT_EQ(mappedCopiesOf(name), 0) << "after shutdown";
}

}  // namespace

}  // namespace devhost
