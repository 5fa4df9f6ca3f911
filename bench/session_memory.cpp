// Memory of a dev host session that opens and answers the settings form many times: peak resident set, heap
// retained, and the plugin's own retained growth once the host's records are taken out.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "loader/server_with_plugin.h"
#include "realistic_answers.h"

namespace devhost {

namespace {

constexpr std::size_t kDefaultSessions = 10000;
// glibc's largest allowed threshold; every buffer the session makes stays below it, so all of the heap is in
// the one arena mallinfo2 reports and no block is counted in page-rounded mmap sizes.
constexpr int kMmapThreshold = 32 * 1024 * 1024;

// Blocks in the per-thread cache count as in use in mallinfo2; without that cache the heap figures are exact.
constexpr const char *kNoThreadCache = "glibc.malloc.tcache_count=0";

std::size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What one heap block costs the arena: its usable size and the chunk's size field.
std::size_t blockBytes(const void *block)
{
    return block == nullptr ? 0 : malloc_usable_size(const_cast<void *>(block)) + sizeof(std::size_t);
}

std::size_t stringBytes(const std::string &text)
{
    const auto *data = reinterpret_cast<const char *>(text.data());
    const auto *self = reinterpret_cast<const char *>(&text);
    const bool inline_ = data >= self && data < self + sizeof(text);
    return inline_ ? 0 : blockBytes(data);
}

template <class T> std::size_t bufferBytes(const BoundedRecord<T> &records)
{
    const auto &storage = records.storage();
    return storage.capacity() == 0 ? 0 : blockBytes(storage.data());
}

std::size_t chatBytes(const BoundedRecord<ChatLine> &chat)
{
    std::size_t bytes = bufferBytes(chat);
    for (const auto &line : chat) {
        bytes += stringBytes(line.text);
    }
    return bytes;
}

std::size_t logBytes(const BoundedRecord<std::string> &lines)
{
    std::size_t bytes = bufferBytes(lines);
    for (const auto &line : lines) {
        bytes += stringBytes(line);
    }
    return bytes;
}

// Heap held by what the dev host keeps of the session: every dispatched command, every message and log line.
std::size_t recordBytes(ServerWithPlugin &host, const HostPlayer &player)
{
    auto &server = host.server();
    std::size_t bytes = bufferBytes(server.dispatched());
    for (const auto &command : server.dispatched()) {
        bytes += stringBytes(command.sender) + stringBytes(command.commandLine);
    }
    bytes += chatBytes(player.chat());
    bytes += chatBytes(dynamic_cast<const HostConsole &>(server.getCommandSender()).messages());
    bytes += logBytes(dynamic_cast<const HostLogger &>(server.getLogger()).lines());
    bytes += logBytes(host.pluginLog().lines());
    return bytes;
}

struct Snapshot {
    std::size_t heap;
    std::size_t records;
};

void printBytes(const char *what, long long bytes)
{
    std::printf("  %-52s %12lld B\n", what, bytes);
}

}  // namespace

}  // namespace devhost

int main(int argc, char **argv)
{
    using namespace devhost;
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables == nullptr || std::strstr(tunables, kNoThreadCache) == nullptr) {
        setenv("GLIBC_TUNABLES", kNoThreadCache, 1);
        execv("/proc/self/exe", argv);
        std::perror("cannot restart without the thread cache");
        return 1;
    }
    const std::size_t sessions = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : kDefaultSessions;
    const std::size_t warmUp = sessions / 10;
    if (mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 0) {
        std::fprintf(stderr, "cannot set the mmap threshold\n");
        return 1;
    }
    const auto heapBefore = heapInUse();
    const auto residentBefore = peakResidentKiB();
    Snapshot warm{};
    Snapshot end{};
    std::size_t commands = 0;
    {
        ServerWithPlugin host(TAVRIN_PLUGIN_PATH);
        auto &player = host.server().join("Steve", true);
        // The operator's command succeeds; the figures are of what follows it.
        static_cast<void>(host.server().dispatchCommand(player, "tavrin"));
        const auto answers = realisticAnswers(std::get<endstone::ModalForm>(*player.openForm()));
        player.closeForm();
        // The game parses what a client sends, so only JSON reaches the plugin; an empty array is its error path.
        const std::array<nlohmann::json, 4> cycle{
            nlohmann::json::parse(answers.unchanged), nlohmann::json::parse(answers.workedExample),
            nlohmann::json::parse(answers.everyControlMoved), nlohmann::json::array()};
        for (std::size_t i = 0; i < sessions; ++i) {
            if (i == warmUp) {
                warm = {heapInUse(), recordBytes(host, player)};
            }
            static_cast<void>(host.server().dispatchCommand(player, "tavrin"));
            player.submitForm(cycle[i % cycle.size()]);
        }
        end = {heapInUse(), recordBytes(host, player)};
        commands = host.server().dispatched().total();
    }
    const auto heapAfter = heapInUse();

    const auto measured = static_cast<long long>(sessions - warmUp);
    const auto heapGrowth = static_cast<long long>(end.heap) - static_cast<long long>(warm.heap);
    const auto recordGrowth = static_cast<long long>(end.records) - static_cast<long long>(warm.records);
    const auto pluginGrowth = heapGrowth - recordGrowth;
    std::printf("Dev host session: %zu forms opened and answered (unchanged, worked example, every control moved,\n"
                "an empty array, in turn), %zu commands dispatched; figures after the first %zu as warm-up.\n",
                sessions, commands, warmUp);
    std::printf("  %-52s %12ld KiB\n", "peak resident set (before the host)", residentBefore);
    std::printf("  %-52s %12ld KiB\n", "peak resident set (whole session)", peakResidentKiB());
    printBytes("heap in use before the host", static_cast<long long>(heapBefore));
    printBytes("heap in use after warm-up", static_cast<long long>(warm.heap));
    printBytes("heap in use at the end", static_cast<long long>(end.heap));
    printBytes("  of which the host's records (commands, chat, log)", static_cast<long long>(end.records));
    printBytes("heap growth after warm-up", heapGrowth);
    printBytes("  the host's records' growth", recordGrowth);
    printBytes("  the plugin's own retained growth", pluginGrowth);
    std::printf("  %-52s %12.2f B\n", "  the plugin's own growth per session",
                static_cast<double>(pluginGrowth) / measured);
    printBytes("heap retained after the host is gone, vs before",
               static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore));
    std::printf("plugin's own retained growth is zero: %s\n", pluginGrowth == 0 ? "yes" : "NO");
    return pluginGrowth == 0 ? 0 : 1;
}
