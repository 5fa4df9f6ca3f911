// Drives the real plugin object through "/tavrin" and the form's submit callback with hostile answers, and
// stops at the first session that breaks a rule of the answer handling.
//
// Input: the first byte is the server's refusal mask (the k-th command fails when bit k % 8 is set), the rest
// is the answer text.

#include <endstone/plugin/plugin.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "answer_oracle.h"
#include "form_session.h"

extern "C" endstone::Plugin *init_endstone_plugin();

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string answer(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::unique_ptr<endstone::Plugin> plugin(init_endstone_plugin());
    const auto session = answerSettingsForm(*plugin, answer, data[0]);
    const auto violations = findAnswerViolations(answer, session);
    if (!violations.empty()) {
        std::fprintf(stderr, "refusal mask 0x%02x, answer: %s\n", data[0], answer.c_str());
        for (const auto &violation : violations) {
            std::fprintf(stderr, "violation: %s\n", violation.c_str());
        }
        std::abort();
    }
    return 0;
}
