#pragma once

#include <string>

/// A fresh copy of a plugin file for one load, as the framework loads each plugin: the operating system's loader
/// then cannot hand back the mapping of an earlier load, and the file can be rebuilt while a copy is loaded. No
/// copy outlives its process: on Linux it is removed as soon as it is open, its mapping staying; on Windows, where
/// an open library cannot be removed, it goes when this is destroyed, and copies left by a process that was killed
/// are removed when the next copy is made. Only a regular file is copied; a path that names nothing is kept as it
/// is, so that the loader itself says so.
class LibraryCopy {
public:
    /// Throws LoadError when the path names something other than a regular file, or the file cannot be copied.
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
