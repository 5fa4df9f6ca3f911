#include "fuzz_input.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "answer_oracle.h"
#include "form_session.h"

std::optional<FuzzInput> decodeFuzzInput(std::string name, std::string_view bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    return FuzzInput{std::move(name), static_cast<std::uint8_t>(bytes.front()), std::string(bytes.substr(1))};
}

std::optional<FuzzInput> readFuzzInput(const std::filesystem::path &file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return decodeFuzzInput(file.filename().string(), bytes);
}

std::vector<FuzzInput> readFuzzInputs(const std::filesystem::path &folder)
{
    std::vector<FuzzInput> inputs;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (auto input = readFuzzInput(entry.path())) {
            inputs.push_back(std::move(*input));
        }
    }
    std::sort(inputs.begin(), inputs.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return inputs;
}

std::vector<std::string> replayFuzzInput(endstone::Plugin &plugin, const FuzzInput &input)
{
    std::vector<std::string> violations;
    for (const auto &release : kServedReleases) {
        const auto session = answerSettingsForm(plugin, input.answer, input.refusalMask, release);
        for (auto &violation : findAnswerViolations(input.answer, session, release)) {
            violations.push_back("at release " + std::string(release.minecraftVersion) + ": " + violation);
        }
    }
    return violations;
}
