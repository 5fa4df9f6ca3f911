#pragma once

#include <string>

#include "endstone/command/command_executor.h"
#include "endstone/detail/plugin_description_builder.h"
#include "endstone/logger.h"
#include "endstone/plugin/plugin_description.h"
#include "endstone/server.h"

namespace endstone {

class PluginLoader;
namespace core {
class EndstonePluginManager;
}

/// The base of every plugin. The host sets the logger and the server after creating it, so neither is usable
/// in a constructor.
class Plugin : public CommandExecutor {
public:
    Plugin() = default;
    Plugin(const Plugin &) = delete;
    Plugin &operator=(const Plugin &) = delete;

    [[nodiscard]] virtual const PluginDescription &getDescription() const = 0;
    virtual void onLoad() {}
    virtual void onEnable() {}
    virtual void onDisable() {}

    [[nodiscard]] Logger &getLogger() const
    {
        return *logger_;
    }

    [[nodiscard]] Server &getServer() const
    {
        return *server_;
    }

    [[nodiscard]] bool isEnabled() const
    {
        return enabled_;
    }

    [[nodiscard]] std::string getName() const
    {
        return getDescription().getName();
    }

protected:
    // The host wires the plugin up and switches it on and off.
    friend class PluginLoader;
    friend class core::EndstonePluginManager;

    /// Calls onEnable or onDisable when the state changes.
    void setEnabled(bool enabled)
    {
        if (enabled_ != enabled) {
            enabled_ = enabled;
            if (enabled_) {
                onEnable();
            }
            else {
                onDisable();
            }
        }
    }

private:
    Logger *logger_ = nullptr;
    Server *server_ = nullptr;
    bool enabled_ = false;
};

}  // namespace endstone

#if defined(_WIN32)
#define ENDSTONE_EXPORT __declspec(dllexport)
#else
#define ENDSTONE_EXPORT __attribute__((visibility("default")))
#endif

/// Defines the plugin: the block that follows fills its description; the library's entry creates MainClass.
#define ENDSTONE_PLUGIN(Name, Version, MainClass)                                                                      \
    namespace {                                                                                                        \
    class EndstonePluginDescriptionBuilderImpl : public endstone::detail::PluginDescriptionBuilder {                   \
    public:                                                                                                            \
        EndstonePluginDescriptionBuilderImpl();                                                                        \
    };                                                                                                                 \
    const EndstonePluginDescriptionBuilderImpl endstone_plugin_description_builder;                                    \
    }                                                                                                                  \
    class EndstonePluginImpl : public MainClass {                                                                      \
    public:                                                                                                            \
        EndstonePluginImpl() = default;                                                                                \
        [[nodiscard]] const endstone::PluginDescription &getDescription() const override                               \
        {                                                                                                              \
            return description_;                                                                                       \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        endstone::PluginDescription description_ = endstone_plugin_description_builder.build(Name, Version);           \
    };                                                                                                                 \
    extern "C" ENDSTONE_EXPORT endstone::Plugin *init_endstone_plugin()                                                \
    {                                                                                                                  \
        return new EndstonePluginImpl();                                                                               \
    }                                                                                                                  \
    EndstonePluginDescriptionBuilderImpl::EndstonePluginDescriptionBuilderImpl()
