#pragma once

#include <string>

/// A shared library opened with the operating system's loader, closed when this is destroyed.
class DynamicLibrary {
public:
    /// Throws LoadError when the file is missing or is not a loadable library.
    explicit DynamicLibrary(const std::string &path);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    /// The address of an exported symbol, or null when the library does not export it.
    [[nodiscard]] void *symbol(const char *name) const;

private:
    void *handle_;
};
