#include "loader/plugin_manager.h"

namespace endstone::core {

std::string EndstonePluginManager::loggerName(const PluginDescription &description)
{
    if (auto prefix = description.getPrefix(); !prefix.empty()) {
        return prefix;
    }
    // A plugin's name is lowercase letters, digits and underscores: each underscore is dropped and starts a word.
    std::string name;
    bool wordStarts = true;
    for (const char character : description.getName()) {
        if (character == '_') {
            wordStarts = true;
            continue;
        }
        name +=
            wordStarts && character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
        wordStarts = false;
    }
    return name;
}

void EndstonePluginManager::attach(Plugin &plugin, Logger &logger, Server &server)
{
    plugin.logger_ = &logger;
    plugin.server_ = &server;
}

void EndstonePluginManager::enable(Plugin &plugin)
{
    plugin.setEnabled(true);
}

void EndstonePluginManager::disable(Plugin &plugin)
{
    plugin.setEnabled(false);
}

}  // namespace endstone::core
