// Loading, enabling, using, disabling and unloading the library over and over in one process must not grow
// the heap: a host that reloads plugins would otherwise leak a little on every reload.

#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "loader/loaded_plugin.h"

namespace devhost {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_UNDER_ASAN 1
#endif
#endif

namespace {

/// Bytes of the program's memory resident now.
std::size_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

/// Load, create, enable, open and answer a form, disable, destroy, unload.
void loadUseAndUnload()
{
    {
        LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
        // Difficulty normal, keepinventory on, spawnradius 10: every path from reading the answer to the report.
        static const auto workedExample = readFuzzInput(FUZZ_CORPUS_DIR "/worked-example");
        ASSERT_TRUE(workedExample.has_value());
        const auto violations = replayFuzzInput(loaded.plugin(), *workedExample);
        ASSERT_TRUE(violations.empty()) << violations.front();
    }
    // A library the loader cannot drop (a unique symbol, a leaked reference) would hide a leak from the count.
    ASSERT_EQ(dlopen(TAVRIN_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library stayed loaded";
}

TEST(LoadCycles, AThousandLeaveTheHeapAsItWas)
{
    // The first rounds fill the loader's and the run-time's caches, which then stay.
    for (int round = 0; round < 20; ++round) {
        ASSERT_NO_FATAL_FAILURE(loadUseAndUnload());
    }
    const auto heapBefore = mallinfo2().uordblks;
    const auto residentBefore = residentBytes();
    for (int round = 0; round < 1000; ++round) {
        ASSERT_NO_FATAL_FAILURE(loadUseAndUnload());
    }
    const auto heapAfter = mallinfo2().uordblks;
    const auto residentAfter = residentBytes();
    RecordProperty("heap_before", std::to_string(heapBefore));
    RecordProperty("heap_after", std::to_string(heapAfter));
    RecordProperty("resident_before", std::to_string(residentBefore));
    RecordProperty("resident_after", std::to_string(residentAfter));
#ifndef TAVRIN_UNDER_ASAN
    // Under ASan the cycles still run, for its checks of every access and LeakSanitizer's count at exit, but
    // the sizes say nothing: ASan serves the heap itself, holds freed memory in quarantine, and its __cxa_atexit
    // adds a lasting exit handler behind each of the library's, so the C library can never reuse their slots.
    // The smallest leak, 16 bytes a cycle, would show as 16 000 here.
    EXPECT_LE(heapAfter, heapBefore + 8 * 1024) << "heap grew from " << heapBefore << " to " << heapAfter;
    EXPECT_LE(residentAfter, residentBefore + 1024 * 1024)
        << "resident memory grew from " << residentBefore << " to " << residentAfter;
#endif
}

}  // namespace

}  // namespace devhost
