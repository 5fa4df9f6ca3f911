#pragma once

#include <filesystem>
#include <string>

namespace devhost {

/// The folder that copies of plugin files go to, chosen once for the process: on Linux TMPDIR when it names a
/// folder that can hold them, else /tmp; on Windows the system's temp folder.
struct CopyFolder {
    std::filesystem::path path;
    /// Why TMPDIR was passed over for /tmp, to be told; empty when it was not.
    std::string fallback;
};

/// Throws LoadError naming each folder tried when none can hold the copies.
const CopyFolder &copyFolder();

/// A fresh copy of a plugin file for one load, as the framework loads each plugin: the operating system's loader
/// then cannot hand back the mapping of an earlier load, and the file can be rebuilt while a copy is loaded. No
/// copy outlives its process: on Linux it is removed as soon as it is open, its mapping staying; on Windows, where
/// an open library cannot be removed, it goes when this is destroyed. A copy is named after the process that made
/// it, and copies left by a process that no longer runs (killed before it could remove its own) are removed when
/// the next copy is made. Only a regular file of at most kLargestLibrary bytes is copied; a path that names nothing
/// is kept as it is, so that the loader says so.
class LibraryCopy {
public:
    /// Throws LoadError when the path names something other than a regular file, the file is too large, or it
    /// cannot be copied.
    explicit LibraryCopy(const std::string &original);
    ~LibraryCopy();
    LibraryCopy(const LibraryCopy &) = delete;
    LibraryCopy &operator=(const LibraryCopy &) = delete;

    /// The path to open.
    [[nodiscard]] const std::string &path() const;
    /// Called once the copy is open: where the system allows it, the file goes now.
    void opened();

private:
    void remove();

    std::string path_;
    bool copied_ = false;
};

}  // namespace devhost
