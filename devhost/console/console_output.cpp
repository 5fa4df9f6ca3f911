#include "console/console_output.h"

#include <cerrno>
#include <system_error>
#include <utility>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace devhost {

ConsoleOutput::ConsoleOutput(std::ostream &out) : out_(out)
{
#ifndef _WIN32
    if (pipe(wake_) == 0) {
        // A full pipe already wakes the editor; a writer must never wait on it while holding the lock.
        fcntl(wake_[0], F_SETFL, O_NONBLOCK);
        fcntl(wake_[1], F_SETFL, O_NONBLOCK);
    }
    else {
        wake_[0] = wake_[1] = -1;
    }
#endif
}

ConsoleOutput::~ConsoleOutput()
{
#ifndef _WIN32
    for (const int end : wake_) {
        if (end >= 0) {
            close(end);
        }
    }
#endif
}

void ConsoleOutput::write(const std::string &text)
{
    const std::lock_guard<std::mutex> held(mutex_);
    if (!holding_) {
        put(text);
        return;
    }
    held_ += text;
#ifndef _WIN32
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(wake_[1], &wake, 1);
#endif
}

void ConsoleOutput::startHolding()
{
    const std::lock_guard<std::mutex> held(mutex_);
    holding_ = wake_[0] >= 0;
}

void ConsoleOutput::stopHolding()
{
    const std::lock_guard<std::mutex> held(mutex_);
    drainWakes();
    put(held_);
    held_.clear();
    holding_ = false;
}

int ConsoleOutput::wakeDescriptor() const
{
    return wake_[0];
}

void ConsoleOutput::drainWakes()
{
#ifndef _WIN32
    char wakes[64];
    while (wake_[0] >= 0 && read(wake_[0], wakes, sizeof wakes) > 0) {
    }
#endif
}

int ConsoleOutput::failure()
{
    const std::lock_guard<std::mutex> held(mutex_);
    return failure_;
}

void ConsoleOutput::whenFailing(std::function<void()> react)
{
    const std::lock_guard<std::mutex> held(mutex_);
    whenFailing_ = std::move(react);
    if (failure_ != 0) {
        whenFailing_();
    }
}

void ConsoleOutput::divertAfterFailure(std::ostream &instead)
{
    const std::lock_guard<std::mutex> held(mutex_);
    if (instead_ != nullptr) {
        return;
    }
    instead_ = &instead;
    if (failure_ != 0) {
        sayFailed();
    }
}

void ConsoleOutput::sayFailed()
{
    *instead_ << "devhost: standard output could not be written (" << std::generic_category().message(failure_)
              << "); nothing more was shown there\n"
              << unwritten_ << std::flush;
    unwritten_.clear();
}

void ConsoleOutput::put(const std::string &text)
{
    if (failure_ != 0) {
        if (instead_ != nullptr) {
            *instead_ << text << std::flush;
        }
        return;
    }
    errno = 0;
    out_ << text << std::flush;
    if (!out_) {
        failure_ = errno != 0 ? errno : EIO;
        unwritten_ = text;
        if (instead_ != nullptr) {
            sayFailed();
        }
        if (whenFailing_) {
            whenFailing_();
        }
    }
}

}  // namespace devhost
