#include "loader/library_copy.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include "loader/library_file.h"
#include "loader/load_error.h"

namespace devhost {

namespace {

constexpr std::string_view kCopyPrefix = "devhost-";

#ifdef _WIN32
unsigned long processId()
{
    return GetCurrentProcessId();
}

bool processRuns(unsigned long id)
{
    const auto process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (process == nullptr) {
        return false;
    }
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

CopyFolder chooseCopyFolder()
{
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    if (error) {
        throw LoadError("the dev host has no folder for the copies of plugin libraries: the system's temp folder "
                        "cannot be found: " +
                        error.message());
    }
    return {std::move(folder), {}};
}
#else
unsigned long processId()
{
    return static_cast<unsigned long>(getpid());
}

bool processRuns(unsigned long id)
{
    // A process of another user answers that it may not be signalled: it runs.
    return id > 0 && id <= INT_MAX && (kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
}

/// Why a folder cannot hold the copies, or nothing when it can. A control character in its name is not shown.
std::optional<std::string> whyUnusable(const std::string &folder)
{
    if (folder.empty()) {
        return "is empty";
    }
    for (const unsigned char c : folder) {
        if (c < 0x20 || c == 0x7f) {
            return "holds a control character";
        }
    }
    if (folder.front() != '/') {
        return "\"" + folder + "\" is not an absolute path";
    }
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
        return "\"" + folder + "\" names nothing";
    }
    if (!std::filesystem::is_directory(status)) {
        return "\"" + folder + "\" is not a folder";
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return "\"" + folder + "\" is a folder this user cannot write in";
    }
    return std::nullopt;
}

CopyFolder chooseCopyFolder()
{
    const std::string fallback = "/tmp";
    const char *named = std::getenv("TMPDIR");
    const auto tmpdir = named != nullptr ? whyUnusable(named) : std::nullopt;
    if (named != nullptr && !tmpdir) {
        return {named, {}};
    }
    if (const auto tmp = whyUnusable(fallback)) {
        throw LoadError("the dev host has no folder for the copies of plugin libraries: " +
                        (tmpdir ? "TMPDIR " + *tmpdir + ", and " : std::string()) + *tmp);
    }
    return {fallback, tmpdir ? "TMPDIR " + *tmpdir + ": the copies of the plugin's library go to " + fallback : ""};
}
#endif

/// The process named in a copy's file name, devhost-<process id>-<random>-<file name>; nothing for a file that is
/// no such copy of this file.
std::optional<unsigned long> copyOwner(std::string_view name, const std::string &fileName)
{
    if (!name.starts_with(kCopyPrefix) || !name.ends_with("-" + fileName)) {
        return std::nullopt;
    }
    name.remove_prefix(kCopyPrefix.size());
    const auto *end = name.data() + name.size();
    unsigned long owner = 0;
    const auto [afterOwner, ownerError] = std::from_chars(name.data(), end, owner);
    unsigned long long random = 0;
    if (ownerError != std::errc() || afterOwner == end || *afterOwner != '-' ||
        std::from_chars(afterOwner + 1, end, random).ec != std::errc()) {
        return std::nullopt;
    }
    return owner;
}

/// Copies of this file that a dev host left when it was killed: those of processes that no longer run. A running
/// host's copy stays, whether it is loaded or about to be.
void removeLeftCopies(const std::filesystem::path &folder, const std::filesystem::path &original)
{
    const auto fileName = original.filename().string();
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const auto owner = copyOwner(entry.path().filename().string(), fileName);
        std::error_code ignored;
        if (owner && !processRuns(*owner) && entry.is_regular_file(ignored) && !entry.is_symlink(ignored)) {
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

std::filesystem::path freshCopyPath(const std::filesystem::path &folder, const std::filesystem::path &original)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    return folder / (std::string(kCopyPrefix) + std::to_string(processId()) + "-" + std::to_string(random()) + "-" +
                     original.filename().string());
}

}  // namespace

const CopyFolder &copyFolder()
{
    static const CopyFolder chosen = chooseCopyFolder();
    return chosen;
}

LibraryCopy::LibraryCopy(const std::string &original) : path_(original)
{
    std::error_code error;
    const auto status = std::filesystem::status(original, error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    // A pipe or a device would block the loader or feed it something else than a file.
    if (!std::filesystem::is_regular_file(status)) {
        throw LoadError("cannot load " + original + ": it is not a regular file");
    }
    const auto size = std::filesystem::file_size(original, error);
    if (error) {
        throw LoadError("cannot load " + original + ": " + error.message());
    }
    checkLibrarySize(size, original);
    const auto &folder = copyFolder().path;
    removeLeftCopies(folder, original);
    const auto copy = freshCopyPath(folder, original);
    std::filesystem::copy_file(original, copy, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        throw LoadError("cannot load " + original + ": cannot copy it to " + copy.string() + ": " + error.message());
    }
    path_ = copy.string();
    copied_ = true;
}

LibraryCopy::~LibraryCopy()
{
    remove();
}

const std::string &LibraryCopy::path() const
{
    return path_;
}

void LibraryCopy::opened()
{
#ifndef _WIN32
    remove();
#endif
}

void LibraryCopy::remove()
{
    if (copied_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        copied_ = false;
    }
}

}  // namespace devhost
