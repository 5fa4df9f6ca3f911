#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "control_summary.h"
#include "loader/description_text.h"
#include "loader/load_error.h"
#include "loader/loaded_plugin.h"
#include "loader/plugin_manager.h"
#include "server/host_server.h"

namespace devhost {

namespace {

std::string loadError(const std::string &path)
{
    try {
        LoadedPlugin loaded(path);
    }
    catch (const LoadError &error) {
        return error.what();
    }
    return "loaded";
}

TEST(Loader, RefusesWhatTheFrameworkRefuses)
{
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::string fixtures = FIXTURE_DIR;
    const Case cases[] = {
        {fixtures + "/missing.so", "No such file"},
        {TAVRIN_PLUGIN_PATH ".not-there", "No such file"},
        {std::string(FIXTURE_DIR) + "/../CMakeFiles/../CTestTestfile.cmake", "invalid ELF header"},
        {fixtures + "/fixture_no_entry.so", "No entry point"},
        {fixtures + "/fixture_null_plugin.so", "invalid plugin"},
        {fixtures + "/fixture_old_api.so", "API version 0.9"},
        {fixtures + "/fixture_bad_name.so", "invalid plugin name 'Bad-Name'"},
        {fixtures + "/fixture_reserved_name.so", "prefix endstone is reserved"},
    };
    for (const auto &c : cases) {
        EXPECT_NE(loadError(c.path).find(c.reason), std::string::npos) << c.path << ": " << loadError(c.path);
    }
}

TEST(Loader, RefusesByNameWhatIsNotARegularFile)
{
    // A pipe opened for reading would wait for a writer for ever; it must be refused without being opened.
    std::string folder = (std::filesystem::temp_directory_path() / "loader-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string pipe = folder + "/endstone_pipe.so";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const auto &path : {pipe, folder}) {
        EXPECT_EQ(loadError(path), "cannot load " + path + ": it is not a regular file");
    }
    std::filesystem::remove_all(folder);
}

TEST(Loader, EachCallOfTheEntryMakesAnIndependentPlugin)
{
    LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
    auto second = loaded.create();
    ASSERT_NE(&loaded.plugin(), second.get());
    EXPECT_NE(&loaded.plugin().getDescription(), &second->getDescription());
    EXPECT_EQ(describe(loaded.plugin().getDescription()), describe(second->getDescription()));

    // Both build the same form, so they carry the same catalogue.
    HostServer server;
    auto &steve = server.join("Steve", true);
    const endstone::Command tavrin("tavrin");
    std::vector<std::vector<std::string>> forms;
    for (auto *plugin : {&loaded.plugin(), second.get()}) {
        endstone::core::EndstonePluginManager::attach(*plugin, server.getLogger(), server);
        ASSERT_TRUE(plugin->onCommand(steve, tavrin, {}));
        forms.push_back(summarize(std::get<endstone::ModalForm>(*steve.openForm())));
        steve.closeForm();
    }
    ASSERT_EQ(forms[0].size(), 43U);
    EXPECT_EQ(forms[0], forms[1]);
}

}  // namespace

}  // namespace devhost
