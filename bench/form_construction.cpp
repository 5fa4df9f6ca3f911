// "/tavrin" run by an operator up to the host holding its copy of the settings form, which the operator then
// closes, beside copying an already built form of the same controls: the least the host's copy could cost. Each
// form is closed as a player would, so that each iteration measures one opening, whatever the count before it.
#include <benchmark/benchmark.h>

#include "bench_session.h"

namespace {

BenchSession &session()
{
    static BenchSession shared;
    return shared;
}

void openForm(benchmark::State &state)
{
    auto &bench = session();
    for (auto _ : state) {
        bench.reset();
        bench.openForm();
        bench.closeForm();
    }
    state.counters["controls"] = static_cast<double>(bench.player.modalForms().back().getControls().size());
}

void copyForm(benchmark::State &state)
{
    const endstone::ModalForm captured = session().player.modalForms().back();
    for (auto _ : state) {
        endstone::Player::FormVariant copy(captured);
        benchmark::DoNotOptimize(copy);
    }
}

BENCHMARK(openForm);
BENCHMARK(copyForm);

}  // namespace

BENCHMARK_MAIN();
