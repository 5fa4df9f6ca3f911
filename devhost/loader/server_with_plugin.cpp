#include "loader/server_with_plugin.h"

#include <exception>
#include <stdexcept>

#include "loader/library_copy.h"
#include "loader/plugin_manager.h"

namespace devhost {

ServerWithPlugin::ServerWithPlugin(const std::string &libraryPath, EventSink sink, GameRelease release,
                                   FrameworkVersion framework)
    : server_(std::move(sink), release, std::move(framework)), libraryPath_(libraryPath),
      loaded_(std::in_place, libraryPath),
      pluginLog_(endstone::core::EndstonePluginManager::loggerName(loaded_->plugin().getDescription()),
                 server_.events())
{
    if (const auto &fallback = copyFolder().fallback; !fallback.empty()) {
        server_.getLogger().log(endstone::Logger::Warning, fallback);
    }
    start();
}

ServerWithPlugin::~ServerWithPlugin()
{
    shutDown();
}

HostServer &ServerWithPlugin::server()
{
    return server_;
}

const HostServer &ServerWithPlugin::server() const
{
    return server_;
}

endstone::Plugin &ServerWithPlugin::plugin() const
{
    if (!loaded_) {
        throw std::logic_error("no plugin is loaded");
    }
    return loaded_->plugin();
}

const HostLogger &ServerWithPlugin::pluginLog() const
{
    return pluginLog_;
}

bool ServerWithPlugin::runAsConsole(const std::string &line)
{
    return server_.dispatchCommand(server_.getCommandSender(), line);
}

void ServerWithPlugin::reload()
{
    shutDown();
    try {
        loaded_.emplace(libraryPath_);
        start();
    }
    catch (...) {
        tellReloadComplete();
        throw;
    }
    tellReloadComplete();
}

void ServerWithPlugin::tellReloadComplete()
{
    // The framework's reload command broadcasts this on its administrators' channel when the reload is over,
    // whether every plugin loaded again or not; operators hold that channel's right by default.
    for (auto *player : server_.players()) {
        if (player->hasPermission("endstone.broadcast.admin")) {
            player->sendMessage(endstone::Message{"§aReload complete."});
        }
    }
}

void ServerWithPlugin::start()
{
    auto &plugin = loaded_->plugin();
    pluginLog_.rename(endstone::core::EndstonePluginManager::loggerName(plugin.getDescription()));
    endstone::core::EndstonePluginManager::attach(plugin, pluginLog_, server_);
    server_.registerPlugin(plugin);
    callHook("onLoad", [](endstone::Plugin &loaded) { loaded.onLoad(); });
    callHook("onEnable", [](endstone::Plugin &loaded) { endstone::core::EndstonePluginManager::enable(loaded); });
}

void ServerWithPlugin::shutDown()
{
    if (!loaded_) {
        return;
    }
    callHook("onDisable", [](endstone::Plugin &loaded) { endstone::core::EndstonePluginManager::disable(loaded); });
    server_.unregisterPlugin();
    destroyFormsLeftOpen();
    loaded_.reset();
}

const BoundedRecord<std::string> &ServerWithPlugin::formsLeftOpen() const
{
    return formsLeftOpen_;
}

void ServerWithPlugin::destroyFormsLeftOpen()
{
    const auto plugin = loaded_->plugin().getName();
    for (auto *player : server_.players()) {
        for (const auto &form : player->listHeldForms()) {
            auto report = "Plugin " + plugin + " left form " + std::to_string(form.id) + " \"" + form.title +
                          "\" open with " + player->getName() +
                          " when it was disabled: a server would keep it, its callbacks pointing into the closed "
                          "library; the dev host destroys it before closing the library";
            server_.getLogger().log(endstone::Logger::Error, report);
            formsLeftOpen_.push_back(std::move(report));
        }
        player->closeForm();
    }
}

void ServerWithPlugin::callHook(const char *hook, void (*call)(endstone::Plugin &))
{
    try {
        call(loaded_->plugin());
    }
    catch (const std::exception &error) {
        server_.getLogger().log(endstone::Logger::Error, std::string("Error occurred when calling ") + hook +
                                                             " of plugin " + loaded_->plugin().getName() + ": " +
                                                             error.what());
    }
}

}  // namespace devhost
