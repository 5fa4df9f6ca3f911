// Drives the real plugin object through "/tavrin" and the form's submit callback with hostile answers, and
// stops at the first session that breaks a rule of the answer handling.

#include <endstone/plugin/plugin.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "fuzz_input.h"

extern "C" endstone::Plugin *init_endstone_plugin();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto input = decodeFuzzInput("", std::string_view(reinterpret_cast<const char *>(data), size));
    if (!input) {
        return 0;
    }
    const std::unique_ptr<endstone::Plugin> plugin(init_endstone_plugin());
    const auto violations = replayFuzzInput(*plugin, *input);
    if (!violations.empty()) {
        std::fprintf(stderr, "refusal mask 0x%02x, answer: %s\n", input->refusalMask, input->answer.c_str());
        for (const auto &violation : violations) {
            std::fprintf(stderr, "violation: %s\n", violation.c_str());
        }
        std::abort();
    }
    return 0;
}
