// Loads the plugin library, opens and answers its settings form once for every fuzz input in the given
// folders, checking each session with the fuzzer's oracle, and unloads the library. Exits 1 on any broken rule.

#include <cstdio>
#include <exception>

#include "fuzz_input.h"
#include "loader/loaded_plugin.h"

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: form_round_trip PLUGIN_LIBRARY INPUT_FOLDER...\n");
        return 2;
    }
    try {
        int broken = 0;
        int answered = 0;
        {
            devhost::LoadedPlugin loaded(argv[1]);
            for (int folder = 2; folder < argc; ++folder) {
                for (const auto &input : readFuzzInputs(argv[folder])) {
                    ++answered;
                    for (const auto &violation : replayFuzzInput(loaded.plugin(), input)) {
                        ++broken;
                        std::fprintf(stderr, "%s: %s\n", input.name.c_str(), violation.c_str());
                    }
                }
            }
        }
        std::printf("%d answers, %d broken rules\n", answered, broken);
        return broken == 0 ? 0 : 1;
    }
    catch (const std::exception &error) {
        std::fprintf(stderr, "form_round_trip: %s\n", error.what());
        return 1;
    }
}
