#pragma once

#include <string>

namespace devhost {

/// A shared library opened with the operating system's loader, closed when this is destroyed.
class DynamicLibrary {
public:
    /// Throws LoadError when the file is missing or is not a loadable library; the error names the file as
    /// shownAs, the path the user gave, which may not be the path opened.
    DynamicLibrary(const std::string &path, const std::string &shownAs);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    /// The address of an exported symbol, or null when the library does not export it.
    [[nodiscard]] void *symbol(const char *name) const;

private:
    void *handle_;
};

#ifdef _WIN32
/// A UTF-8 path in the wide form Windows' API takes, every name Windows allows whatever the code page. Throws
/// LoadError for a path that is not UTF-8.
[[nodiscard]] std::wstring widePath(const std::string &path);
#endif

}  // namespace devhost
