#pragma once

#include <endstone/plugin/plugin.h>

#include <memory>
#include <string>

#include "loader/dynamic_library.h"
#include "loader/library_copy.h"

namespace devhost {

/// A plugin library opened from a fresh copy of its file and its plugin object made through the library's
/// entry, checked the way the framework checks a plugin before it accepts it. The object goes before the library
/// is closed, and the library's code is gone once this is destroyed.
class LoadedPlugin {
public:
    /// Throws LoadError for a missing file, a file that is no library, a library without the entry, a null
    /// plugin, and a description the framework would refuse (API version, name).
    explicit LoadedPlugin(const std::string &path);
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin &) = delete;
    LoadedPlugin &operator=(const LoadedPlugin &) = delete;

    [[nodiscard]] endstone::Plugin &plugin() const;
    /// Makes one more, independent plugin object through the entry.
    [[nodiscard]] std::unique_ptr<endstone::Plugin> create() const;

private:
    using Entry = endstone::Plugin *(*)();

    LibraryCopy copy_;
    DynamicLibrary library_;
    Entry entry_;
    std::unique_ptr<endstone::Plugin> plugin_;
};

}  // namespace devhost
