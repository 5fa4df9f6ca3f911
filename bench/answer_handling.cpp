// The whole handling of a submitted settings form through the plugin's submit callback, beside the bare parse
// of the same answer text: the least the handling could cost.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "bench_session.h"
#include "realistic_answers.h"

namespace devhost {

namespace {

// One plugin and one set of answers for the whole run.
struct AnswerBench {
    BenchSession session;
    endstone::ModalForm::OnSubmitCallback submit = session.player.modalForms().back().getOnSubmit();
    RealisticAnswers answers = realisticAnswers(session.player.modalForms().back());

    static AnswerBench &get()
    {
        static AnswerBench bench;
        return bench;
    }
};

using AnswerText = std::string RealisticAnswers::*;

void handleAnswer(benchmark::State &state, AnswerText which)
{
    auto &bench = AnswerBench::get();
    const auto &answer = bench.answers.*which;
    for (auto _ : state) {
        bench.session.reset();
        bench.submit(&bench.session.player, answer);
    }
    state.counters["commands"] = static_cast<double>(bench.session.server.commands().size());
    state.counters["bytes"] = static_cast<double>(answer.size());
    state.counters["reply_bytes"] = static_cast<double>(bench.session.player.messages().back().size());
}

void parseAnswer(benchmark::State &state, AnswerText which)
{
    const auto &answer = AnswerBench::get().answers.*which;
    for (auto _ : state) {
        try {
            auto parsed = nlohmann::json::parse(answer);
            benchmark::DoNotOptimize(parsed);
        }
        catch (const nlohmann::json::parse_error &error) {
            benchmark::DoNotOptimize(error);
        }
    }
    state.counters["bytes"] = static_cast<double>(answer.size());
}

BENCHMARK_CAPTURE(handleAnswer, unchanged, &RealisticAnswers::unchanged);
BENCHMARK_CAPTURE(parseAnswer, unchanged, &RealisticAnswers::unchanged);
BENCHMARK_CAPTURE(handleAnswer, worked_example, &RealisticAnswers::workedExample);
BENCHMARK_CAPTURE(parseAnswer, worked_example, &RealisticAnswers::workedExample);
BENCHMARK_CAPTURE(handleAnswer, every_control_moved, &RealisticAnswers::everyControlMoved);
BENCHMARK_CAPTURE(parseAnswer, every_control_moved, &RealisticAnswers::everyControlMoved);
BENCHMARK_CAPTURE(handleAnswer, malformed, &RealisticAnswers::malformed);
BENCHMARK_CAPTURE(parseAnswer, malformed, &RealisticAnswers::malformed);

}  // namespace

}  // namespace devhost

BENCHMARK_MAIN();
