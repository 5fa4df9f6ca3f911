#include "loader/library_copy.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "loader/load_error.h"

namespace {

std::filesystem::path freshCopyPath(const std::filesystem::path &original)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    return std::filesystem::temp_directory_path() /
           ("devhost-" + std::to_string(random()) + "-" + original.filename().string());
}

}  // namespace

LibraryCopy::LibraryCopy(const std::string &original) : path_(original)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(original, error)) {
        return;
    }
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
    if (copied_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
}

const std::string &LibraryCopy::path() const
{
    return path_;
}
