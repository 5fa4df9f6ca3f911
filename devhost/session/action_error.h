#pragma once

#include <stdexcept>
#include <string>

namespace devhost {

/// What the session tells a front end of an action that failed, the one kind of error it passes on. The message
/// names the problem; the kind lets each front end answer in its own terms.
class ActionError : public std::runtime_error {
public:
    enum class Problem {
        /// Refused before anything changed.
        NoSuchPlayer,
        NoFormOpen,
        AlreadyHere,
        BadValue,
        /// The plugin file cannot be loaded, at the start or again at a reload: no plugin is loaded.
        LoadFailed,
    };

    ActionError(Problem problem, const std::string &message) : std::runtime_error(message), problem_(problem) {}

    [[nodiscard]] Problem problem() const
    {
        return problem_;
    }

private:
    Problem problem_;
};

}  // namespace devhost
