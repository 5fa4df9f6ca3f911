#pragma once

#include <stdexcept>
#include <string>

/// An action on the simulated server that was refused before anything changed. The message names the problem;
/// the kind lets each front end answer in its own terms.
class ActionError : public std::runtime_error {
public:
    enum class Problem {
        NoSuchPlayer,
        NoFormOpen,
        AlreadyHere,
        BadValue,
    };

    ActionError(Problem problem, const std::string &message) : std::runtime_error(message), problem_(problem) {}

    [[nodiscard]] Problem problem() const
    {
        return problem_;
    }

private:
    Problem problem_;
};
