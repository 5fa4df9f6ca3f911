// The framework's reload disables the plugin, deletes it and closes its library while players still hold the
// forms it sent; a form holding callbacks into a closed library crashes the server when it is answered or
// destroyed. So the plugin closes its own forms when disabled, and only those.

#include <unistd.h>

#include <endstone/form/modal_form.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "client/form_answer.h"
#include "loader/load_error.h"
#include "plugin_session.h"
#include "session/event_view.h"
#include "session/host_session.h"

namespace {

using ::testing::ElementsAre;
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

bool holdsForeignForm(const HostPlayer &player)
{
    const auto *open = player.openForm();
    const auto *modal = open != nullptr ? std::get_if<endstone::ModalForm>(open) : nullptr;
    return modal != nullptr && std::get<std::string>(modal->getTitle()) == "another plugin's form";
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
    EXPECT_EQ(session.lastMessage(), "§a正在打开Tavrin") << "closed by the plugin: no cancel notice";

    // The new plugin object serves a new form as before.
    auto answer = session.unchangedAnswer();
    answer[19] = 2;
    EXPECT_THAT(session.submit(answer.dump()), ElementsAre("gamerule keepinventory true"));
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
        EXPECT_TRUE(holdsForeignForm(session.steve)) << c.how;
    }
}

TEST(Reload, APlayerWhoLeftWithTheFormOpenIsSkipped)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", false);
    alex.sendForm(foreignForm());
    session.openForm();
    session.host.server().leave("Steve");

    session.host.reload();

    EXPECT_TRUE(holdsForeignForm(alex));
    const auto &serverLog = dynamic_cast<const HostLogger &>(session.host.server().getLogger()).lines();
    EXPECT_THAT(serverLog, IsEmpty());
}

TEST(Reload, EachPlayerWithTheFormHasItClosed)
{
    PluginSession session;
    auto &alex = session.host.server().join("Alex", true);
    session.openForm();
    session.host.runAsPlayer("Alex", "/tavrin");
    ASSERT_THAT(alex.openForm(), NotNull());

    session.host.reload();

    EXPECT_EQ(session.steve.openForm(), nullptr);
    EXPECT_EQ(alex.openForm(), nullptr);
}

/// The built library copied into a folder of its own, which goes with it.
class LibraryCopy {
public:
    explicit LibraryCopy(const std::string &purpose)
        : folder_(std::filesystem::temp_directory_path() / (purpose + "-" + std::to_string(getpid()))),
          path_(folder_ / "endstone_swapped.so")
    {
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(TAVRIN_PLUGIN_PATH, path_);
    }
    ~LibraryCopy()
    {
        std::filesystem::remove_all(folder_);
    }
    LibraryCopy(const LibraryCopy &) = delete;
    LibraryCopy &operator=(const LibraryCopy &) = delete;

    [[nodiscard]] const std::filesystem::path &path() const
    {
        return path_;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

TEST(Reload, TheLogPrefixFollowsThePluginLoaded)
{
    const LibraryCopy library("reload-prefix");
    DevHost host(library.path().string());
    EXPECT_EQ(host.pluginLog().getName(), "Tavrin");
    std::filesystem::copy_file(FIXTURE_DIR "/fixture_forms.so", library.path(),
                               std::filesystem::copy_options::overwrite_existing);
    host.reload();
    EXPECT_EQ(host.pluginLog().getName(), "Forms");
}

// The console and the page show the session's events, each through eventView.
TEST(Reload, AFileThatCannotBeLoadedAgainIsAnEventThatSaysWhyAndThatNoPluginIsLoaded)
{
    const LibraryCopy library("reload-failed");
    HostSession session(library.path().string());
    std::filesystem::remove(library.path());
    const auto reason =
        "the plugin could not be loaded again, so none is loaded now: cannot load " + library.path().string();
    try {
        session.reload();
        ADD_FAILURE() << "the reload of a removed file succeeded";
    }
    catch (const LoadError &error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith(reason));
    }
    const auto &events = session.events();
    const auto &failed = events[events.size() - 1];
    EXPECT_EQ(failed.kind, HostEvent::Kind::ReloadFailed);
    EXPECT_TRUE(failed.error);
    EXPECT_THAT(eventView(failed), ::testing::StartsWith("§c" + reason));
    EXPECT_EQ(eventView(events[events.size() - 2]), "§8[Tavrin]§r Tavrin by Varnok Disabled!§r");
    EXPECT_THROW(static_cast<void>(session.pluginDescription()), std::logic_error);
    EXPECT_FALSE(session.runAsPlayer("Steve", "/tavrin")) << "no plugin answers /tavrin";
}

#ifdef __linux__
/// How many libraries whose file name ends in the plugin's file name this process has mapped. The copies are
/// removed once open, so the system marks their mappings "(deleted)".
int mappedCopiesOfThePlugin()
{
    const auto name = std::filesystem::path(TAVRIN_PLUGIN_PATH).filename().string();
    const std::string removed = " (deleted)";
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string lastPath;
    int copies = 0;
    while (std::getline(maps, line)) {
        if (line.ends_with(removed)) {
            line.resize(line.size() - removed.size());
        }
        const auto path = line.substr(line.find_last_of(' ') + 1);
        if (path != lastPath && path.size() > name.size() && path.ends_with("-" + name)) {
            ++copies;
        }
        lastPath = path;
    }
    return copies;
}

TEST(Reload, UnmapsTheOldLibraryAndLoadsAFreshCopy)
{
    PluginSession session;
    ASSERT_EQ(mappedCopiesOfThePlugin(), 1);
    for (int i = 0; i < 3; ++i) {
        session.host.reload();
        EXPECT_EQ(mappedCopiesOfThePlugin(), 1) << "after reload " << i + 1;
    }
}
#endif

}  // namespace
