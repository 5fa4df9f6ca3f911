#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>

#include "console/console_output.h"

namespace devhost {

namespace {

/// A stream that takes nothing until released, as a pipe nobody reads: its first write waits there.
class HeldStream : public std::streambuf {
public:
    void waitUntilWritten()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return written_; });
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> held(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    [[nodiscard]] std::string taken()
    {
        const std::lock_guard<std::mutex> held(mutex_);
        return taken_;
    }

protected:
    std::streamsize xsputn(const char *text, std::streamsize count) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        written_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        taken_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int_type overflow(int_type character) override
    {
        const char one = traits_type::to_char_type(character);
        return traits_type::eq_int_type(character, traits_type::eof()) || xsputn(&one, 1) == 1
                   ? traits_type::not_eof(character)
                   : traits_type::eof();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool written_ = false;
    bool released_ = false;
    std::string taken_;
};

struct QueueCase {
    std::string name;
    /// The bytes of each line written while the stream takes nothing, its end included.
    std::size_t lineBytes;
    std::size_t lines;
};

class WhileTheStreamTakesNothing : public testing::TestWithParam<QueueCase> {};

// Every write returns at once (the test would never end otherwise); what fits in the limit waits, the rest is
// dropped and told by one line, after what waited, once the stream takes text again.
TEST_P(WhileTheStreamTakesNothing, TextWaitsUpToTheLimitAndTheRestIsToldByOneLine)
{
    const auto &c = GetParam();
    HeldStream held;
    std::ostream stream(&held);
    const std::string line = std::string(c.lineBytes - 1, 'x') + "\n";
    const std::size_t fitting = std::min(c.lines, ConsoleOutput::kWaitingLimit / c.lineBytes);
    {
        ConsoleOutput output(stream);
        output.writeFromOwnThread();
        output.write("first\n");
        held.waitUntilWritten();
        for (std::size_t i = 0; i < c.lines; ++i) {
            output.write(line);
        }
        held.release();
        output.finish();
    }
    std::string expected = "first\n";
    for (std::size_t i = 0; i < fitting; ++i) {
        expected += line;
    }
    const auto dropped = c.lines - fitting;
    if (dropped > 0) {
        expected += "... " + std::to_string(dropped) + " lines (" + std::to_string(dropped * c.lineBytes) +
                    " bytes) were not shown: the terminal did not take them\n";
    }
    EXPECT_EQ(held.taken(), expected);
}

INSTANTIATE_TEST_SUITE_P(Queues, WhileTheStreamTakesNothing,
                         testing::Values(QueueCase{"AllFit", 1024, 1024}, QueueCase{"TwiceTheLimit", 1024, 2048},
                                         QueueCase{"LongLines", 300000, 10}, QueueCase{"ShortLines", 10, 200000}),
                         [](const auto &info) { return info.param.name; });

}  // namespace

}  // namespace devhost
