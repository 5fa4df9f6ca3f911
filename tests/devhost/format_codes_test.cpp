#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

#include "text/bedrock_format_codes.h"
#include "text/format_codes.h"

namespace devhost {

namespace {

const char *effectName(FormatEffect effect)
{
    switch (effect) {
    case FormatEffect::Colour:
        return "colour";
    case FormatEffect::Obfuscated:
        return "obfuscated";
    case FormatEffect::Bold:
        return "bold";
    case FormatEffect::Italic:
        return "italic";
    case FormatEffect::Reset:
        return "reset";
    }
    return "?";
}

// What the console acts on: the runs of text and the codes between them, in the form the page's test reads too.
nlohmann::json tokens(std::string_view text)
{
    auto found = nlohmann::json::array();
    std::string run;
    const auto flush = [&] {
        if (!run.empty()) {
            found.push_back({{"text", run}});
            run.clear();
        }
    };
    scanFormatCodes(
        text, [&](std::string_view plain) { run += plain; },
        [&](char32_t character) {
            if (const FormatCode *code = findFormatCode(character)) {
                flush();
                nlohmann::json token{{"effect", effectName(code->effect)}};
                if (!code->colour.empty()) {
                    token["colour"] = std::string(code->colour);
                }
                found.push_back(token);
            }
        });
    flush();
    return found;
}

// The cases the page's browser test draws too.
TEST(BedrockFormatCodes, ReadsEachSharedCaseAsThePageDoes)
{
    std::ifstream file(FORMAT_CODE_CASES);
    ASSERT_TRUE(file) << FORMAT_CODE_CASES;
    for (const auto &sample : nlohmann::json::parse(file)) {
        EXPECT_EQ(tokens(sample["text"].get<std::string>()), sample["tokens"]) << sample["what"];
    }
}

TEST(BedrockFormatCodes, EveryCodeIsOneLowerCaseCharacterOnceAndEveryColourHasATerminalColour)
{
    std::set<char32_t> seen;
    for (const FormatCode &code : formatCodes()) {
        EXPECT_TRUE(seen.insert(code.character).second) << static_cast<char>(code.character);
        EXPECT_TRUE((code.character >= U'0' && code.character <= U'9') ||
                    (code.character >= U'a' && code.character <= U'z'));
        EXPECT_EQ(code.effect == FormatEffect::Colour, !code.colour.empty());
        EXPECT_EQ(code.effect == FormatEffect::Obfuscated, code.ansi.empty()) << "only obfuscated text has none";
    }
    // The framework's ColorFormat: 28 colours, obfuscated, bold, italic and reset.
    EXPECT_EQ(seen.size(), 32U);
}

}  // namespace

}  // namespace devhost
