#include "loader/library_copy.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "loader/load_error.h"

namespace {

constexpr const char *kCopyPrefix = "devhost-";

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

/// Copies of this file that a dev host left when it was killed: those of processes that no longer run. A running
/// host's copy stays, whether it is loaded or about to be.
void removeLeftCopies(const std::filesystem::path &original)
{
    const auto suffix = "-" + original.filename().string();
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with(kCopyPrefix) || !name.ends_with(suffix)) {
            continue;
        }
        // devhost-<process id>-<random>-<file name>
        const auto owner = std::strtoul(name.c_str() + std::string_view(kCopyPrefix).size(), nullptr, 10);
        if (!processRuns(owner)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}
#else
unsigned long processId()
{
    return static_cast<unsigned long>(getpid());
}
#endif

std::filesystem::path freshCopyPath(const std::filesystem::path &original)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    return std::filesystem::temp_directory_path() / (kCopyPrefix + std::to_string(processId()) + "-" +
                                                     std::to_string(random()) + "-" + original.filename().string());
}

}  // namespace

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
#ifdef _WIN32
    removeLeftCopies(original);
#endif
    const auto copy = freshCopyPath(original);
    std::filesystem::copy_file(original, copy, error);
    if (error) {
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
