#include "console/stoppable_input.h"

#include <cerrno>

#include "console/interruptions.h"

#ifdef _WIN32
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace devhost {

StoppableInput::StoppableInput(int descriptor) : descriptor_(descriptor) {}

StoppableInput::int_type StoppableInput::underflow()
{
    while (!stopRequested()) {
#ifdef _WIN32
        const auto got = _read(descriptor_, buffer_, sizeof buffer_);
#else
        pollfd watched[2] = {{descriptor_, POLLIN, 0}, {interruptionDescriptor(), POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return traits_type::eof();
        }
        if (watched[1].revents != 0) {
            drainInterruptions();
            continue;
        }
        const auto got = read(descriptor_, buffer_, sizeof buffer_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
#endif
        if (got <= 0) {
            return traits_type::eof();
        }
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }
    return traits_type::eof();
}

}  // namespace devhost
