#pragma once

#include <string>

/// A fresh copy of a plugin file for one load, as the framework loads each plugin: the operating system's loader
/// then cannot hand back the mapping of an earlier load, and the file can be rebuilt while a copy is loaded. The
/// copy is removed when this is destroyed, after the library has been closed. A path that names no regular file
/// is kept as it is, so that the loader itself says why it cannot be loaded.
class LibraryCopy {
public:
    /// Throws LoadError when the file exists but cannot be copied.
    explicit LibraryCopy(const std::string &original);
    ~LibraryCopy();
    LibraryCopy(const LibraryCopy &) = delete;
    LibraryCopy &operator=(const LibraryCopy &) = delete;

    /// The path to open.
    [[nodiscard]] const std::string &path() const;

private:
    std::string path_;
    bool copied_ = false;
};
