#include "console/interruptions.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace devhost {

namespace {

std::atomic<bool> stopping{false};
std::atomic<int> stoppedBy{0};
std::atomic<bool> resized{false};
std::atomic<bool> suspending{false};
std::atomic<bool> continued{false};
/// Read end, write end; both never block.
int wake[2] = {-1, -1};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handlers may only touch lock-free atomics");

void wakeReader()
{
#ifndef _WIN32
    const char byte = 1;
    // A full pipe already wakes the reader.
    [[maybe_unused]] const auto written = write(wake[1], &byte, 1);
#endif
}

#ifndef _WIN32
void onStopSignal(int signal)
{
    const int saved = errno;
    int none = 0;
    stoppedBy.compare_exchange_strong(none, signal);
    stopping = true;
    wakeReader();
    errno = saved;
}

void onResize(int)
{
    const int saved = errno;
    resized = true;
    wakeReader();
    errno = saved;
}

void onSuspend(int)
{
    const int saved = errno;
    suspending = true;
    wakeReader();
    errno = saved;
}

void onContinue(int)
{
    const int saved = errno;
    continued = true;
    wakeReader();
    errno = saved;
}

void handle(int signal, void (*handler)(int), int flags)
{
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

bool ignoredAtStart(int signal)
{
    struct sigaction current{};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}
#endif

}  // namespace

void catchInterruptions()
{
#ifndef _WIN32
    if (wake[0] >= 0 || pipe(wake) != 0) {
        return;
    }
    for (const int end : wake) {
        fcntl(end, F_SETFL, O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);
    }
    // Calls go on where they were (a read, a write, the page's sockets): the pipe wakes whoever waits for input.
    for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
        // A shell starts background jobs with SIGINT ignored, nohup with SIGHUP ignored: that choice stands.
        if (!ignoredAtStart(signal)) {
            handle(signal, onStopSignal, SA_RESTART | SA_RESETHAND);
        }
    }
    handle(SIGWINCH, onResize, SA_RESTART);
    handle(SIGPIPE, SIG_IGN, 0);
#endif
}

void requestStop()
{
    stopping = true;
    wakeReader();
}

bool stopRequested()
{
    return stopping;
}

int stopSignal()
{
    return stoppedBy;
}

int interruptionDescriptor()
{
    return wake[0];
}

void drainInterruptions()
{
#ifndef _WIN32
    char bytes[64];
    while (wake[0] >= 0 && read(wake[0], bytes, sizeof bytes) > 0) {
    }
#endif
}

bool takeResize()
{
    return resized.exchange(false);
}

void catchSuspension()
{
#ifndef _WIN32
    if (!ignoredAtStart(SIGTSTP)) {
        handle(SIGTSTP, onSuspend, SA_RESTART);
    }
    handle(SIGCONT, onContinue, SA_RESTART);
#endif
}

bool takeSuspension()
{
    return suspending.exchange(false);
}

void suspendNow()
{
#ifndef _WIN32
    // Raised on this thread with the default action, the signal stops the whole program before raise returns.
    handle(SIGTSTP, SIG_DFL, 0);
    raise(SIGTSTP);
    handle(SIGTSTP, onSuspend, SA_RESTART);
#endif
}

bool takeContinuation()
{
    return continued.exchange(false);
}

}  // namespace devhost
