#include "loader/loaded_plugin.h"

#include <algorithm>

#include "loader/library_file.h"
#include "loader/load_error.h"
#include "loader/load_probe.h"
#include "loader/released_host.h"

namespace devhost {

namespace {

void checkDescription(const endstone::PluginDescription &description)
{
    if (description.getAPIVersion() != ENDSTONE_API_VERSION) {
#ifdef _WIN32
        const std::string system = "windows";
#else
        const std::string system = "linux";
#endif
        const auto &api = description.getAPIVersion();
        throw LoadError("plugin " + description.getName() + " uses API version " + api + ", the host speaks " +
                        ENDSTONE_API_VERSION +
                        (hasReleasedHost(api)
                             ? "; load it in the dev host of its API, released as " + releasedHostName(api, system)
                             : ""));
    }
    const auto name = description.getName();
    const auto allowed = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    if (name.empty() || !std::all_of(name.begin(), name.end(), allowed)) {
        throw LoadError("invalid plugin name '" + name + "': only a-z, 0-9 and _ are allowed");
    }
    if (name.rfind("endstone", 0) == 0) {
        throw LoadError("invalid plugin name '" + name + "': the prefix endstone is reserved");
    }
}

/// The copy to open, once its file is known to be whole, of this machine and of this host's C++ run-time: nothing
/// in it may run before. Windows' loader checks its own format and only reads what is there. Then a child opens it
/// first, for what no check covers: the checks give the better message for what they know.
const std::string &checkedPath(const LibraryCopy &copy, const std::string &shownAs)
{
#ifdef _WIN32
    checkDllFile(copy.path(), shownAs);
#else
    checkLibraryFile(copy.path(), shownAs);
#endif
    probeLoad(copy.path(), shownAs);
    return copy.path();
}

}  // namespace

LoadedPlugin::LoadedPlugin(const std::string &path)
    : copy_(path), library_(checkedPath(copy_, path), path),
      entry_(reinterpret_cast<Entry>(library_.symbol("init_endstone_plugin")))
{
    copy_.opened();
    if (entry_ == nullptr) {
        throw LoadError("No entry point: " + path + " does not export init_endstone_plugin");
    }
    plugin_ = create();
}

LoadedPlugin::~LoadedPlugin() = default;

endstone::Plugin &LoadedPlugin::plugin() const
{
    return *plugin_;
}

std::unique_ptr<endstone::Plugin> LoadedPlugin::create() const
{
    std::unique_ptr<endstone::Plugin> plugin(entry_());
    if (!plugin) {
        throw LoadError("invalid plugin: init_endstone_plugin returned null");
    }
    checkDescription(plugin->getDescription());
    return plugin;
}

}  // namespace devhost
