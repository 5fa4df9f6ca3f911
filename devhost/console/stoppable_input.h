#pragma once

#include <streambuf>

namespace devhost {

/// The program's standard input as a stream that ends when the session is asked to stop (interruptions.h), even
/// while it waits for a pipe or a terminal that sends nothing.
class StoppableInput : public std::streambuf {
public:
    explicit StoppableInput(int descriptor);

protected:
    int_type underflow() override;

private:
    int descriptor_;
    char buffer_[4096];
};

}  // namespace devhost
