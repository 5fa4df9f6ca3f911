#pragma once

#include <stdexcept>
#include <string>

namespace devhost {

/// A request the web front end refuses before acting: its HTTP status and a message that names the problem.
class RequestError : public std::runtime_error {
public:
    RequestError(int status, const std::string &message) : std::runtime_error(message), status_(status) {}

    [[nodiscard]] int status() const
    {
        return status_;
    }

private:
    int status_;
};

}  // namespace devhost
