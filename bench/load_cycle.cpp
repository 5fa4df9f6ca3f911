// One load cycle of a plugin library as the framework runs it, for the built plugin and for the least plugin
// library there can be.
#include <dlfcn.h>

#include <benchmark/benchmark.h>
#include <endstone/plugin/plugin.h>

#include <memory>

#include "host_doubles.h"
#include "loader/plugin_manager.h"

namespace devhost {

namespace {

using Entry = endstone::Plugin *(*)();

void loadCycle(benchmark::State &state, const char *path)
{
    RecordingServer server;
    for (auto _ : state) {
        void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            state.SkipWithError(dlerror());
            break;
        }
        const auto entry = reinterpret_cast<Entry>(dlsym(library, "init_endstone_plugin"));
        std::unique_ptr<endstone::Plugin> plugin(entry());
        endstone::core::EndstonePluginManager::attach(*plugin, server.getLogger(), server);
        plugin->onLoad();
        endstone::core::EndstonePluginManager::enable(*plugin);
        endstone::core::EndstonePluginManager::disable(*plugin);
        plugin.reset();
        dlclose(library);
    }
    // 1 when dlclose really unmapped the library, so each cycle paid for the whole load.
    void *still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    state.counters["unloaded"] = still == nullptr ? 1 : 0;
    if (still != nullptr) {
        dlclose(still);
    }
}

BENCHMARK_CAPTURE(loadCycle, tavrin, TAVRIN_PLUGIN_PATH);
BENCHMARK_CAPTURE(loadCycle, minimal, MINIMAL_PLUGIN_PATH);

}  // namespace

}  // namespace devhost

BENCHMARK_MAIN();
