#pragma once

#include <stdexcept>

namespace devhost {

/// A console line that cannot be carried out: a bad command, a missing argument, an unknown player, a value
/// the form does not offer. Nothing has changed when it is thrown.
class ConsoleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace devhost
