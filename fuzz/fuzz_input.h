#pragma once

#include <endstone/plugin/plugin.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One input of the form answer fuzzer: the first byte is the server's refusal mask (the k-th command fails when
/// bit k % 8 is set), the rest is the answer text.
struct FuzzInput {
    std::string name;
    std::uint8_t refusalMask;
    std::string answer;
};

/// Nothing for an empty input, which carries no mask.
std::optional<FuzzInput> decodeFuzzInput(std::string name, std::string_view bytes);

/// The input in the file, named after it; nothing for an empty file.
std::optional<FuzzInput> readFuzzInput(const std::filesystem::path &file);

/// Every non-empty input file of the folder, in name order.
std::vector<FuzzInput> readFuzzInputs(const std::filesystem::path &folder);

/// Opens the plugin's settings form and submits the input's answer, on a server of each served release; returns
/// every rule a session broke, naming the release.
std::vector<std::string> replayFuzzInput(endstone::Plugin &plugin, const FuzzInput &input);
