#include "bench_session.h"

#include "plugin_loader.h"

BenchSession::BenchSession() : plugin_(init_endstone_plugin())
{
    endstone::PluginLoader::attach(*plugin_, server.getLogger(), server);
    endstone::PluginLoader::enable(*plugin_);
    openForm();
}

BenchSession::~BenchSession()
{
    endstone::PluginLoader::disable(*plugin_);
}

void BenchSession::openForm()
{
    plugin_->onCommand(player, command_, args_);
}
