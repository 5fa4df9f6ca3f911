/*
 * Loads a library through the wide Windows API and turns failures into LoadError with the system's
 * own text. The constructor goes through openLibrary(), which converts the UTF-8 path with
 * widePath() and reports errors under the name the user gave.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "loader/dynamic_library.h"
#include "loader/load_error.h"

namespace devhost {

namespace {

/// The system's text for an error code, without the line break Windows ends it with; some texts name the file
/// as "%1".
std::string errorText(DWORD code, const std::string &path)
{
    char *buffer = nullptr;
    // No arguments are passed for inserts, so IGNORE_INSERTS is needed; it leaves "%1" in the text
    // for the replacement below. The system allocates the buffer, which LocalFree must release
    // once it is copied.
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    if (length == 0) {
        return "error " + std::to_string(code);
    }
    std::string text(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    if (const auto insert = text.find("%1"); insert != std::string::npos) {
        text.replace(insert, 2, path);
    }
    return text + " (error " + std::to_string(code) + ")";
}

HMODULE openLibrary(const std::string &path, const std::string &shownAs)
{
    // A headless host must not stop at an error dialog box: the failure comes back as a code instead.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    const HMODULE module = LoadLibraryW(widePath(path).c_str());
    // Read before the error mode is set back, as a later system call may overwrite the thread's
    // last error.
    const DWORD error = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (module == nullptr) {
        throw LoadError("cannot load " + shownAs + ": " + errorText(error, shownAs));
    }
    return module;
}

}  // namespace

std::wstring widePath(const std::string &path)
{
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted and the string's size is exact.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), nullptr, 0);
    // An empty path also measures 0 but is no encoding error; it comes back as an empty string.
    if (length == 0 && !path.empty()) {
        throw LoadError("cannot load " + path + ": the path is not valid UTF-8");
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

DynamicLibrary::DynamicLibrary(const std::string &path, const std::string &shownAs)
    : handle_(openLibrary(path, shownAs))
{
}

DynamicLibrary::~DynamicLibrary()
{
    FreeLibrary(static_cast<HMODULE>(handle_));
}

void *DynamicLibrary::symbol(const char *name) const
{
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace devhost
