// Every seed of the form answer fuzzer and every input it ever found at fault, replayed through the built
// library and checked by the fuzzer's oracle in the ordinary suite.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz_input.h"
#include "loader/loaded_plugin.h"

namespace devhost {

namespace {

std::vector<FuzzInput> corpusAndFindings()
{
    auto inputs = readFuzzInputs(FUZZ_CORPUS_DIR);
    for (auto &finding : readFuzzInputs(FUZZ_REGRESSIONS_DIR)) {
        inputs.push_back(std::move(finding));
    }
    return inputs;
}

class ReplayedAnswer : public testing::TestWithParam<FuzzInput> {};

TEST_P(ReplayedAnswer, KeepsEveryRuleOfAnswerHandling)
{
    LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
    const auto violations = replayFuzzInput(loaded.plugin(), GetParam());
    for (const auto &violation : violations) {
        ADD_FAILURE() << violation;
    }
}

INSTANTIATE_TEST_SUITE_P(FuzzInputs, ReplayedAnswer, testing::ValuesIn(corpusAndFindings()),
                         [](const testing::TestParamInfo<FuzzInput> &info) {
                             std::string name = info.param.name;
                             for (auto &character : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(character))) {
                                     character = '_';
                                 }
                             }
                             return name;
                         });

}  // namespace

}  // namespace devhost
