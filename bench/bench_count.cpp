// Counting every board of a building ("Linyeleri Say" on 39 floor boards, then on the main
// board that feeds them): 40 boards × 12 circuits × 8 consumers of socket chains, lighting
// chains, junction boxes, circuit send/take pairs, risers and "T:" feeds, laid over generated
// architectural plans of 100k and 1M entities. The count's queries go through the drawing's
// R-tree and skip the plan, so the time should hardly grow with the plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "generated_building.h"
#include "schedule/count_board.h"
#include "topology/quiet_interaction.h"

namespace {

using namespace dvp;
using namespace dvp::bench;

Building& building(int planEntities) {
    static std::map<int, Building> cache;
    auto it = cache.find(planEntities);
    if (it == cache.end())
        it = cache.emplace(planEntities, makeBuilding(planEntities)).first;
    return it->second;
}

// What each floor board holds: 4 × 8 sockets of 300 W, 4 × 8 luminaires of 3 × 40 W,
// 2 × 8 sent sockets of 200 W, 2 × 8 sockets of 100 W at junction boxes.
constexpr int64_t kFloorTotal = 4 * 8 * 300 + 4 * 8 * 120 + 2 * 8 * 200 + 2 * 8 * 100;

// Counts every board once; fails the benchmark if a count does not give the right total.
void countAll(benchmark::State& state, Building& b, LabelIndex& labels) {
    QuietInteraction ui;
    for (EntityId board : b.boards) {
        const CountResult r = linyesay(*b.cad, board, ui, {}, &labels);
        const int64_t expected = board == b.boards.back() ? kFloors * kFloorTotal : kFloorTotal;
        if (r.outcome != CountResult::Outcome::Listed || r.total != expected) {
            state.SkipWithError("a board was not counted right");
            return;
        }
    }
}

// The label index kept for the drawing, as the program keeps it between counts.
void BM_CountBuilding(benchmark::State& state) {
    Building& b = building(static_cast<int>(state.range(0)));
    LabelIndex labels(b.cad->drawing());
    countAll(state, b, labels); // the index is built once
    for (auto _ : state)
        countAll(state, b, labels);
    state.counters["boards"] = static_cast<double>(b.boards.size());
}
BENCHMARK(BM_CountBuilding)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same with the label index built afresh for every building count (a drawing just
// opened).
void BM_CountBuildingFreshIndex(benchmark::State& state) {
    Building& b = building(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LabelIndex labels(b.cad->drawing());
        countAll(state, b, labels);
    }
}
BENCHMARK(BM_CountBuildingFreshIndex)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
