#include "console/console_output.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "console/interruptions.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace devhost {

namespace {

std::string droppedNote(std::size_t lines, std::size_t bytes)
{
    return "... " + std::to_string(lines) + " lines (" + std::to_string(bytes) +
           " bytes) were not shown: the terminal did not take them\n";
}

}  // namespace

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
    if (writer_.joinable()) {
        {
            const std::lock_guard<std::mutex> held(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
#ifndef _WIN32
    for (const int end : wake_) {
        if (end >= 0) {
            close(end);
        }
    }
#endif
}

void ConsoleOutput::writeFromOwnThread()
{
    const std::lock_guard<std::mutex> held(mutex_);
    if (!ownThread_) {
        ownThread_ = true;
        writer_ = std::thread([this] { writeWaiting(); });
    }
}

void ConsoleOutput::write(const std::string &text)
{
    const std::lock_guard<std::mutex> held(mutex_);
    if (failure_ != 0 || (!ownThread_ && !holding_)) {
        put(text);
        return;
    }
    queue(text);
    if (!holding_) {
        changed_.notify_all();
        return;
    }
#ifndef _WIN32
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(wake_[1], &wake, 1);
#endif
}

void ConsoleOutput::queue(const std::string &text)
{
    if (!waiting_.empty() && waiting_.size() + text.size() > kWaitingLimit) {
        droppedLines_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        droppedBytes_ += text.size();
        return;
    }
    if (droppedBytes_ > 0) {
        waiting_ += droppedNote(droppedLines_, droppedBytes_);
        droppedLines_ = droppedBytes_ = 0;
    }
    waiting_ += text;
}

std::string ConsoleOutput::takeWaiting()
{
    auto text = std::exchange(waiting_, {});
    if (droppedBytes_ > 0) {
        text += droppedNote(droppedLines_, droppedBytes_);
        droppedLines_ = droppedBytes_ = 0;
    }
    return text;
}

void ConsoleOutput::writeWaiting()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        const auto hasWork = [this] { return !holding_ && (!waiting_.empty() || droppedBytes_ > 0); };
        changed_.wait(lock, [&] { return ending_ || hasWork(); });
        if (!hasWork()) {
            return;
        }
        const auto text = takeWaiting();
        if (failure_ != 0) {
            put(text);
            continue;
        }
        writing_ = true;
        lock.unlock();
        const int error = writeOut(text);
        lock.lock();
        writing_ = false;
        if (error != 0) {
            noteFailure(error, text);
        }
        changed_.notify_all();
    }
}

void ConsoleOutput::finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock,
                  [this] { return !ownThread_ || holding_ || (!writing_ && waiting_.empty() && droppedBytes_ == 0); });
}

void ConsoleOutput::startHolding()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_[0] < 0) {
        return;
    }
    // The prompt is drawn after the text before it. A stop is noted by a signal handler, which cannot notify: it
    // is looked at now and then, so that a stream that takes nothing never keeps the session from ending.
    constexpr auto kStopLookedAtEvery = std::chrono::milliseconds(100);
    while ((writing_ || !waiting_.empty() || droppedBytes_ > 0) && !stopRequested()) {
        changed_.wait_for(lock, kStopLookedAtEvery);
    }
    holding_ = true;
}

void ConsoleOutput::stopHolding()
{
    {
        const std::lock_guard<std::mutex> held(mutex_);
        drainWakes();
        holding_ = false;
        if (!ownThread_) {
            put(takeWaiting());
        }
    }
    changed_.notify_all();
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
    if (const int error = writeOut(text); error != 0) {
        noteFailure(error, text);
    }
}

void ConsoleOutput::putOutsideLock(const std::string &text)
{
    {
        const std::lock_guard<std::mutex> held(mutex_);
        if (failure_ != 0) {
            put(text);
            return;
        }
    }
    if (const int error = writeOut(text); error != 0) {
        const std::lock_guard<std::mutex> held(mutex_);
        noteFailure(error, text);
    }
}

int ConsoleOutput::writeOut(const std::string &text)
{
    errno = 0;
    out_ << text << std::flush;
    if (out_) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

void ConsoleOutput::noteFailure(int error, const std::string &text)
{
    failure_ = error;
    unwritten_ = text;
    if (instead_ != nullptr) {
        sayFailed();
    }
    if (whenFailing_) {
        whenFailing_();
    }
}

}  // namespace devhost
