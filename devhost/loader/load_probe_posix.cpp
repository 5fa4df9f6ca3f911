#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/auxv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "loader/dynamic_library.h"
#include "loader/load_error.h"
#include "loader/load_probe.h"

extern char **environ;

namespace devhost {

namespace {

/// The variable that makes this program a probe: the path of the library to open.
constexpr std::string_view kProbeVariable = "DEVHOST_LOAD_PROBE";
/// The probe's report goes to this descriptor, apart from what the library writes to standard output and error.
constexpr int kReportDescriptor = 3;
constexpr std::string_view kLoaded = "loaded\n";
constexpr std::string_view kFailed = "failed\n";
/// What is kept of the child's words and of its report; the rest is not read.
constexpr std::size_t kKeptBytes = 64 * 1024;
/// What of the child's words a refusal quotes.
constexpr std::size_t kQuotedBytes = 1000;

void writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const auto written = write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

/// In the child, before main and before the rest of the program has set anything up: opens the library, reports
/// and ends without closing it, so that nothing more of its code runs.
void answerProbe()
{
    const char *path = std::getenv(std::string(kProbeVariable).c_str());
    if (path == nullptr) {
        return;
    }
    // A crash is told by its signal, whatever handler the program's run-time (a sanitizer's) has set.
    for (const int crash : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS}) {
        signal(crash, SIG_DFL);
    }
    // Out of the terminal's reach, it ends by itself should its parent be gone before killing it.
    alarm(2 * kProbeSeconds);
    std::string report(kLoaded);
    std::optional<DynamicLibrary> library;
    try {
        library.emplace(path, path);
    }
    catch (const std::exception &error) {
        report = std::string(kFailed) + error.what();
    }
    writeAll(kReportDescriptor, report);
    _exit(0);
}

/// Runs answerProbe as the program starts.
struct ProbeAtStart {
    ProbeAtStart()
    {
        answerProbe();
    }
};
const ProbeAtStart probeAtStart;

std::string signalName(int number)
{
    struct Named {
        int number;
        const char *name;
    };
    static constexpr Named kNames[] = {{SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"},   {SIGILL, "SIGILL"},
                                       {SIGFPE, "SIGFPE"},   {SIGABRT, "SIGABRT"}, {SIGTRAP, "SIGTRAP"},
                                       {SIGSYS, "SIGSYS"},   {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"},
                                       {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},   {SIGPIPE, "SIGPIPE"}};
    for (const auto &named : kNames) {
        if (named.number == number) {
            return named.name;
        }
    }
    return "signal " + std::to_string(number);
}

/// A pipe whose ends stay out of every child but the probe, above the descriptors the probe is given.
struct Pipe {
    int readEnd = -1;
    int writeEnd = -1;

    Pipe()
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category());
        }
        readEnd = fcntl(ends[0], F_DUPFD_CLOEXEC, kReportDescriptor + 1);
        writeEnd = fcntl(ends[1], F_DUPFD_CLOEXEC, kReportDescriptor + 1);
        close(ends[0]);
        close(ends[1]);
        if (readEnd < 0 || writeEnd < 0) {
            const int error = errno;
            closeBoth();
            throw std::system_error(error, std::generic_category());
        }
    }
    ~Pipe()
    {
        closeBoth();
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;

    void closeWrite()
    {
        if (writeEnd >= 0) {
            close(writeEnd);
            writeEnd = -1;
        }
    }
    void closeBoth()
    {
        closeWrite();
        if (readEnd >= 0) {
            close(readEnd);
            readEnd = -1;
        }
    }
};

/// What the child said and how it ended.
struct ProbeOutcome {
    std::string report;
    std::string words;
    int status = 0;
    bool finished = false;
};

/// This program's environment, with the probe's variable naming path.
std::vector<std::string> probeEnvironment(const std::string &path)
{
    std::vector<std::string> variables;
    const std::string prefix = std::string(kProbeVariable) + "=";
    for (char **variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind(prefix, 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(prefix + path);
    return variables;
}

/// This program's file, by the path the system gives for it (a tool such as valgrind gives the program's, not its
/// own), or through the system's link to the file that started, when that path no longer holds it (rebuilt since).
std::string ownProgram()
{
    constexpr const char *kLink = "/proc/self/exe";
    std::string path(PATH_MAX, '\0');
    const auto length = readlink(kLink, path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return kLink;
    }
    path.resize(static_cast<std::size_t>(length));
    return access(path.c_str(), X_OK) == 0 ? path : kLink;
}

/// The words that start this program again. Started by itself, the program alone; started by naming the system's
/// loader (`ld.so --library-path DIR PROGRAM ...`, as a test runs it on another C library), the loader's words up to
/// the program, so that the probe runs on the same loader and libraries as the session.
std::vector<std::string> startingWords()
{
    std::vector<std::string> started{"devhost-load-probe"};
    // The system maps the loader beside a program it starts; a loader started by name is the program itself.
    if (getauxval(AT_BASE) != 0) {
        return started;
    }
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        const auto end = std::min(line.find('\0', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    const auto program = std::find(words.begin() + std::min<std::ptrdiff_t>(1, std::ssize(words)), words.end(),
                                   std::string(program_invocation_name));
    if (program == words.end()) {
        return started;
    }
    words.erase(program + 1, words.end());
    return words;
}

pid_t spawnProbe(const std::string &path, const Pipe &report, const Pipe &words)
{
    auto environment = probeEnvironment(path);
    std::vector<char *> environmentPointers;
    environmentPointers.reserve(environment.size() + 1);
    for (auto &variable : environment) {
        environmentPointers.push_back(variable.data());
    }
    environmentPointers.push_back(nullptr);
    const auto program = ownProgram();
    auto starting = startingWords();
    std::vector<char *> arguments;
    arguments.reserve(starting.size() + 1);
    for (auto &word : starting) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, words.writeEnd, 1);
    posix_spawn_file_actions_adddup2(&actions, words.writeEnd, 2);
    posix_spawn_file_actions_adddup2(&actions, report.writeEnd, kReportDescriptor);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A group of its own: the terminal's Ctrl-C is the session's to hear, not the probe's to die of.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, &attributes, arguments.data(), environmentPointers.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::system_error(error, std::generic_category());
    }
    return child;
}

/// Reads what is there on a descriptor into text, up to kKeptBytes; false at its end.
bool readSome(int descriptor, std::string &text)
{
    char buffer[4096];
    const auto got = read(descriptor, buffer, sizeof buffer);
    if (got < 0) {
        return errno == EINTR || errno == EAGAIN;
    }
    const auto room = kKeptBytes - std::min(text.size(), kKeptBytes);
    text.append(buffer, std::min(static_cast<std::size_t>(got), room));
    return got > 0;
}

/// Reads the child's report and words until both end, then waits for it to end, all within kProbeSeconds; a child
/// still running then is killed.
ProbeOutcome awaitProbe(pid_t child, Pipe &report, Pipe &words)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kProbeSeconds);
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    ProbeOutcome outcome;
    pollfd open[] = {{report.readEnd, POLLIN, 0}, {words.readEnd, POLLIN, 0}};
    std::string *texts[] = {&outcome.report, &outcome.words};
    while ((open[0].fd >= 0 || open[1].fd >= 0) && left().count() > 0) {
        if (poll(open, 2, static_cast<int>(left().count())) < 0 && errno != EINTR) {
            break;
        }
        for (std::size_t index = 0; index < 2; ++index) {
            if (open[index].fd >= 0 && open[index].revents != 0 && !readSome(open[index].fd, *texts[index])) {
                open[index].fd = -1;
            }
        }
    }
    // Its descriptors closed, the child is ending, unless it left them to a process of its own and goes on.
    for (;;) {
        const auto ended = waitpid(child, &outcome.status, WNOHANG);
        if (ended == child || (ended < 0 && errno == ECHILD)) {
            // Without a child to wait for (the system reaps it when SIGCHLD is ignored), its report tells.
            outcome.status = ended == child ? outcome.status : 0;
            outcome.finished = true;
            return outcome;
        }
        if (left().count() <= 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    while (waitpid(child, &outcome.status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

/// The child's words as a refusal quotes them: blanks at either end gone, lines joined, cut to kQuotedBytes.
std::string quoted(std::string words)
{
    while (!words.empty() && (words.back() == '\n' || words.back() == ' ' || words.back() == '\r')) {
        words.pop_back();
    }
    for (auto at = words.find('\n'); at != std::string::npos; at = words.find('\n', at)) {
        words.replace(at, 1, " / ");
    }
    if (words.size() > kQuotedBytes) {
        words.resize(kQuotedBytes);
        words += "...";
    }
    return words.empty() ? std::string() : ": \"" + words + "\"";
}

}  // namespace

void probeLoad(const std::string &path, const std::string &shownAs)
{
    const std::string refused = "cannot load " + shownAs + ": ";
    ProbeOutcome outcome;
    try {
        Pipe report;
        Pipe words;
        const auto child = spawnProbe(path, report, words);
        report.closeWrite();
        words.closeWrite();
        outcome = awaitProbe(child, report, words);
    }
    catch (const std::system_error &error) {
        throw LoadError(refused + "cannot start a process to try loading it first: " + error.code().message());
    }
    if (!outcome.finished) {
        throw LoadError(refused + "it did not finish loading within " + std::to_string(kProbeSeconds) + " s" +
                        quoted(outcome.words));
    }
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0 && outcome.report == kLoaded) {
        return;
    }
    if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0 && outcome.report.rfind(kFailed, 0) == 0) {
        throw LoadError(namedAsGiven(outcome.report.substr(kFailed.size()), path, shownAs));
    }
    if (WIFSIGNALED(outcome.status)) {
        throw LoadError(refused + "the system's loader crashed on it (" + signalName(WTERMSIG(outcome.status)) + ")" +
                        namedAsGiven(quoted(outcome.words), path, shownAs));
    }
    const auto words = namedAsGiven(quoted(outcome.words), path, shownAs);
    throw LoadError(refused + "the system's loader stopped on it" + words + " (exit status " +
                    std::to_string(WEXITSTATUS(outcome.status)) + ")");
}

}  // namespace devhost
