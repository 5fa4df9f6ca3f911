/*
 * Tries a library in a second process running this same program, so that a crash or a hang while
 * opening it ends that process and not the session. The parent puts a pipe handle and the
 * library's path into an environment variable and starts the child; a static object there finds
 * the variable before main, opens the library, writes its report to the pipe and terminates. The
 * parent waits for the end first and reads the pipe after it, then turns exit code and report into
 * a plain return or a LoadError. Both sides must agree on the variable's layout and on the two
 * report words.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loader/dynamic_library.h"
#include "loader/load_error.h"
#include "loader/load_probe.h"

namespace devhost {

namespace {

/// The variable that makes this program a probe: the report pipe's handle, a blank, the library's path.
constexpr std::wstring_view kProbeVariable = L"DEVHOST_LOAD_PROBE";
constexpr std::string_view kLoaded = "loaded\n";
constexpr std::string_view kFailed = "failed\n";
/// The report fits a pipe's buffer, so that the child never waits on its parent.
constexpr std::size_t kLongestReport = 2000;
/// Windows' codes of an ended process from here up are exceptions (0xC0000005, an access violation).
constexpr DWORD kFirstException = 0xC0000000;

std::string utf8(std::wstring_view wide)
{
    // The first call only measures. The length passed in counts no terminator, so none ends up in
    // the text.
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

/// In the child, before main: opens the library, reports and ends at once, so that nothing more of its code runs
/// (ExitProcess would call its DllMain again).
void answerProbe()
{
    // 32767 characters is the longest value Windows allows a variable, so one more leaves room for
    // the terminator.
    std::vector<wchar_t> value(32768);
    const DWORD length =
        GetEnvironmentVariableW(std::wstring(kProbeVariable).c_str(), value.data(), static_cast<DWORD>(value.size()));
    // Zero means the variable is not set: this is an ordinary run, and the program goes on to
    // main.
    if (length == 0 || length >= value.size()) {
        return;
    }
    const std::wstring_view given(value.data(), length);
    // The handle is written in digits alone, so the first blank ends it and later ones belong to
    // the path: "412 C:\My Plugins\a.dll" gives 412 and "C:\My Plugins\a.dll".
    const auto blank = given.find(L' ');
    if (blank == std::wstring_view::npos) {
        return;
    }
    // An inherited handle has the same value in the child as in the parent, so the number alone is
    // enough to find the pipe.
    const auto report = reinterpret_cast<HANDLE>(
        static_cast<std::uintptr_t>(std::wcstoull(std::wstring(given.substr(0, blank)).c_str(), nullptr, 10)));
    const auto path = utf8(given.substr(blank + 1));
    // A crash ends the child with its code, never at a dialog box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    std::string text(kLoaded);
    // Declared outside the try block, so the library is still open when the process is terminated
    // and no destructor closes it.
    std::optional<DynamicLibrary> library;
    try {
        library.emplace(path, path);
    }
    catch (const std::exception &error) {
        text = std::string(kFailed) + error.what();
    }
    text.resize(std::min(text.size(), kLongestReport));
    DWORD written = 0;
    WriteFile(report, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // The code is 0 even when opening failed, as the report tells that; another code means the
    // process ended before reaching this line.
    TerminateProcess(GetCurrentProcess(), 0);
}

/// Runs answerProbe as the program starts.
struct ProbeAtStart {
    ProbeAtStart()
    {
        answerProbe();
    }
};
const ProbeAtStart probeAtStart;

/// A handle closed when this goes.
struct OwnedHandle {
    HANDLE handle = nullptr;

    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE owned) : handle(owned) {}
    ~OwnedHandle()
    {
        close();
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;

    void close()
    {
        // CreateFileW fails with INVALID_HANDLE_VALUE, other calls leave null; neither may be
        // closed. Resetting to null afterwards makes a second close, such as the destructor's, do
        // nothing.
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        handle = nullptr;
    }
};

/// This program's environment block, with the probe's variable giving the report handle and the path.
std::vector<wchar_t> probeEnvironment(HANDLE report, const std::string &path)
{
    std::vector<wchar_t> block;
    const std::wstring prefix = std::wstring(kProbeVariable) + L"=";
    if (wchar_t *strings = GetEnvironmentStringsW(); strings != nullptr) {
        for (const wchar_t *variable = strings; *variable != L'\0'; variable += std::wcslen(variable) + 1) {
            // A value this program itself inherited is dropped, so the child finds just the one
            // added below. The prefix ends in "=", so a variable whose name is merely longer is
            // kept.
            if (std::wstring_view(variable).rfind(prefix, 0) != 0) {
                block.insert(block.end(), variable, variable + std::wcslen(variable) + 1);
            }
        }
        FreeEnvironmentStringsW(strings);
    }
    const auto ours = prefix + std::to_wstring(reinterpret_cast<std::uintptr_t>(report)) + L" " + widePath(path);
    // The extra character copied is the string's own terminator; the null pushed after it ends the
    // whole block.
    block.insert(block.end(), ours.c_str(), ours.c_str() + ours.size() + 1);
    block.push_back(L'\0');
    return block;
}

std::string systemError(DWORD code)
{
    return "error " + std::to_string(code);
}

/// What the child reported, and its exit code; nothing when it did not end within kProbeSeconds (it is ended).
std::optional<std::pair<std::string, DWORD>> runProbe(const std::string &path, const std::string &refused)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle readEnd;
    OwnedHandle writeEnd;
    // Both ends are created inheritable, then the read end is taken back, so that the child
    // receives the write end only.
    if (CreatePipe(&readEnd.handle, &writeEnd.handle, &inherited, 0) == 0 ||
        SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0) == 0) {
        throw LoadError(refused + "cannot make a pipe to try loading it first: " + systemError(GetLastError()));
    }
    OwnedHandle nothing(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, OPEN_EXISTING, 0, nullptr));
    std::vector<wchar_t> program(32768);
    const DWORD programLength = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    std::wstring commandLine = L"\"" + std::wstring(program.data(), programLength) + L"\"";
    auto environment = probeEnvironment(writeEnd.handle, path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nothing.handle;
    startup.hStdOutput = nothing.handle;
    startup.hStdError = nothing.handle;
    PROCESS_INFORMATION child{};
    // Handles must be inherited for the pipe and the NUL streams to reach the child. The command
    // line is passed as a writable buffer because CreateProcessW may change it.
    if (CreateProcessW(program.data(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, environment.data(), nullptr, &startup,
                       &child) == 0) {
        throw LoadError(refused + "cannot start a process to try loading it first: " + systemError(GetLastError()));
    }
    const OwnedHandle process(child.hProcess);
    const OwnedHandle thread(child.hThread);
    writeEnd.close();
    // Waiting before reading cannot deadlock, since a report of at most kLongestReport bytes fits
    // the pipe. Any result but a finished process counts as a hang; termination is asynchronous,
    // hence the second wait.
    if (WaitForSingleObject(process.handle, kProbeSeconds * 1000) != WAIT_OBJECT_0) {
        TerminateProcess(process.handle, 1);
        WaitForSingleObject(process.handle, INFINITE);
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.handle, &code);
    std::string report;
    DWORD waiting = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe, should another process still
    // hold its write end.
    while (PeekNamedPipe(readEnd.handle, nullptr, 0, nullptr, &waiting, nullptr) != 0 && waiting > 0 &&
           report.size() < kLongestReport) {
        std::string chunk(waiting, '\0');
        DWORD got = 0;
        if (ReadFile(readEnd.handle, chunk.data(), waiting, &got, nullptr) == 0) {
            break;
        }
        report.append(chunk.data(), got);
    }
    return std::pair{report, code};
}

std::string hex(DWORD code)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(code));
    return text;
}

}  // namespace

void probeLoad(const std::string &path, const std::string &shownAs)
{
    const std::string refused = "cannot load " + shownAs + ": ";
    const auto outcome = runProbe(path, refused);
    if (!outcome) {
        throw LoadError(refused + "it did not finish loading within " + std::to_string(kProbeSeconds) + " s");
    }
    const auto &[report, code] = *outcome;
    // Both are needed: a library that ends the process itself with code 0 leaves no report, and
    // falls through to the last refusal.
    if (code == 0 && report == kLoaded) {
        return;
    }
    if (code == 0 && report.rfind(kFailed, 0) == 0) {
        throw LoadError(namedAsGiven(report.substr(kFailed.size()), path, shownAs));
    }
    // DWORD is unsigned, so 0xC0000005 (3221225477) compares above the limit of 3221225472, while
    // small exit codes stay below it.
    if (code >= kFirstException) {
        throw LoadError(refused + "the system's loader crashed on it (exception " + hex(code) + ")");
    }
    throw LoadError(refused + "the system's loader stopped on it (exit code " + std::to_string(code) + ")");
}

}  // namespace devhost
