// The whole project check ("Proje Denetimi", no PDF) on plans of 1M entities: the generated
// building (40 boards, 12 circuits each) laid over a 1M-entity architectural plan, and the
// 1M-entity floor plan of the session benchmarks, whose scattered installation lines and
// symbols reach no board. Each iteration is one quiet re-check, as the window runs after an
// edit (totals stored and taken back, nothing asked). Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "calc/project_check.h"
#include "generated_building.h"
#include "generated_plan.h"
#include "topology/label_index.h"
#include "topology/quiet_interaction.h"

namespace {

using namespace dvp;

void runChecks(benchmark::State& state, Cad& cad) {
    QuietInteraction ui;
    LabelIndex labels(cad.drawing());
    ProjectCheckOptions options;
    options.labels = &labels;
    options.storeTotals = false;
    options.askFeedSettings = false;
    // The drawing as the window has it: its spatial index and label index built by the first
    // check after loading.
    {
        const ProjectCheck first = runProjectCheck(cad, ui, options);
        if (getenv("DVP_BENCH_SHOW"))
            for (size_t i = 0; i < first.findings.size() && i < 8; ++i)
                fprintf(stderr, "%s\n", first.findings[i].message.c_str());
    }
    size_t findings = 0, boards = 0;
    for (auto _ : state) {
        const ProjectCheck c = runProjectCheck(cad, ui, options);
        findings = c.findings.size();
        boards = c.boards.size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["boards"] = static_cast<double>(boards);
    state.counters["findings"] = static_cast<double>(findings);
}

void BM_CheckBuilding(benchmark::State& state) {
    bench::Building b = bench::makeBuilding(static_cast<int>(state.range(0)));
    runChecks(state, *b.cad);
    state.SetLabel(std::to_string(b.cad->drawing().entityCount()) + " entities");
}

void BM_CheckFloorPlan(benchmark::State& state) {
    Cad cad;
    auto plan = bench::makeFloorPlan(static_cast<int>(state.range(0)));
    cad.drawing().takeContents(*plan);
    runChecks(state, cad);
    state.SetLabel(std::to_string(cad.drawing().entityCount()) + " entities");
}

} // namespace

BENCHMARK(BM_CheckBuilding)
    ->Arg(1000000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFloorPlan)
    ->Arg(1000000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
