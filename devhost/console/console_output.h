#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace devhost {

/// Where the console's text goes. Once told to write from a thread of its own, no caller ever waits on the stream:
/// text waits in a bounded queue, and what does not fit while the stream takes nothing (a pipe nobody reads, a
/// terminal stopped by Ctrl-S) is dropped, then told by one line once the stream takes text again. While the line
/// editor waits for a person to type, text is held and the editor's own thread writes it above the line being typed
/// and then redraws that line. Once a write fails (a closed pipe, a full disk), what follows is dropped, or written to
/// another stream when told so.
class ConsoleOutput {
public:
    /// The most text that waits for the stream; past it, text is dropped until the stream takes what waits.
    static constexpr std::size_t kWaitingLimit = std::size_t{1} << 20U;

    /// Writes at once, on the caller's thread, until writeFromOwnThread().
    explicit ConsoleOutput(std::ostream &out);
    /// Writes what waits, however long the stream takes.
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    /// From now on a thread of the output's own writes to the stream.
    void writeFromOwnThread();

    /// Writes the text, queues it, or holds it while a line is being edited.
    void write(const std::string &text);
    /// Waits until everything written so far has reached the stream, or failed to.
    void finish();

    /// Waits until the output's thread has written what waits (or a stop is asked for); from then on text is held,
    /// and the editor is woken through wakeDescriptor() (-1 where there is none).
    void startHolding();
    /// Writes what is held, if anything, on the caller's thread, calling before() first; holding goes on.
    template <class Before> void writeHeld(Before before)
    {
        std::string text;
        {
            const std::lock_guard<std::mutex> held(mutex_);
            drainWakes();
            text = takeWaiting();
        }
        if (!text.empty()) {
            before();
            putOutsideLock(text);
        }
    }
    /// Hands what is held to the usual writer, and writes as before holding.
    void stopHolding();
    [[nodiscard]] int wakeDescriptor() const;

    /// The error number of the write that failed, 0 while every write has worked.
    [[nodiscard]] int failure();
    /// Called once, on the thread whose write failed, when the first one fails; at once if one has.
    void whenFailing(std::function<void()> react);
    /// From now on, once a write has failed or when one fails, says so on `instead`, once, and writes there the text
    /// whose write failed and what follows, so that the end of the session is still seen.
    void divertAfterFailure(std::ostream &instead);

private:
    void drainWakes();
    /// Adds the text to what waits, or drops it when the limit would be passed; the lock held.
    void queue(const std::string &text);
    /// What waits, with the line on what was dropped before it, now taken off the queue; the lock held.
    std::string takeWaiting();
    /// The own thread's work: writes what waits, one batch at a time, until told to end.
    void writeWaiting();
    /// Writes the text at once, the lock held: the stream, or after a failure the other stream.
    void put(const std::string &text);
    /// Writes the text to the stream without the lock, then notes a failure under it.
    void putOutsideLock(const std::string &text);
    /// The error number of writing the text to the stream, 0 when it went.
    int writeOut(const std::string &text);
    /// Notes the failed write of the text, the lock held.
    void noteFailure(int error, const std::string &text);
    /// Says on the other stream that standard output failed, and writes there the text that was not written.
    void sayFailed();

    std::ostream &out_;
    std::mutex mutex_;
    /// Told when text is queued, when the own thread ends a write, and when holding ends.
    std::condition_variable changed_;
    std::thread writer_;
    bool ownThread_ = false;
    bool ending_ = false;
    /// Whether the own thread is writing a batch, outside the lock.
    bool writing_ = false;
    bool holding_ = false;
    std::string waiting_;
    /// What was dropped since the stream last took text.
    std::size_t droppedLines_ = 0;
    std::size_t droppedBytes_ = 0;
    /// A pipe that wakes the editor's thread when text is held: read end, write end.
    int wake_[2] = {-1, -1};
    int failure_ = 0;
    /// The text whose write failed, until it is written on the other stream.
    std::string unwritten_;
    std::function<void()> whenFailing_;
    std::ostream *instead_ = nullptr;
};

}  // namespace devhost
