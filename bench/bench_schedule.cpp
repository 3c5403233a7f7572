// Drawing the load schedule of every board of the generated building (40 boards × 12
// circuits over a plan of 1M entities): each board counted, its table built and drawn as one
// undo step, as "Tablo Ekle" does. The counters split the processor time into counting and
// drawing, so the machine's other load stays out of the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <time.h>

#include "engine/undo.h"
#include "generated_building.h"
#include "model/layers.h"
#include "schedule/schedule_command.h"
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

// Counts every board once, so that the main board finds its sub-boards counted.
bool countAll(Building& b, LabelIndex& labels) {
    QuietInteraction ui;
    for (EntityId board : b.boards)
        if (linyesay(*b.cad, board, ui, {}, &labels).outcome != CountResult::Outcome::Listed)
            return false;
    return true;
}

// The processor time of this thread (the machine's other load left out).
std::chrono::nanoseconds cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Answers the schedules' phase question with RST.
class RstInteraction : public QuietInteraction {
public:
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::string("RST");
    }
};

// The load schedule of every board (variant 1: counted, drawn, the total stored), each one
// undo step, as "Tablo Ekle" draws it; every round adds its 40 tables to the drawing. The
// counters split the processor time per round into counting and drawing.
void BM_ScheduleBuilding(benchmark::State& state) {
    Building& b = building(static_cast<int>(state.range(0)));
    LabelIndex labels(b.cad->drawing());
    if (!countAll(b, labels)) { // the sub-boards hold their totals, as after the counts
        state.SkipWithError("a board was not counted");
        return;
    }
    useElectricalTextStyle(*b.cad); // a drawing that has had a table before
    RstInteraction ui;
    const ScheduleSettings settings;
    size_t texts = 0;
    std::chrono::nanoseconds counting{}, drawing{};
    // Room in the engine's entity array for every round's tables: a drawing built to the brim
    // would otherwise move its million entities once when the first table grows the array,
    // a cost of the engine's growth that belongs to no schedule.
    b.cad->drawing().reserveEntities(b.boards.size() * 200 * 64);
    for (auto _ : state) {
        for (size_t i = 0; i < b.boards.size(); ++i) {
            const TableOrigin origin{-20000, -5000 - 1000 * static_cast<int32_t>(i)};
            const auto t0 = cpuNow();
            Transaction tr(b.cad->drawing(), "Tablo Ekle");
            const auto board = countForSchedule(*b.cad, ui, b.boards[i], false, true, &labels);
            const auto phase = askPhaseAnswer(ui);
            if (!board || !phase) {
                state.SkipWithError("a board was not counted");
                return;
            }
            const auto t1 = cpuNow();
            const TablePlot plot = plotSchedule(makeScheduleTable({*board}, *phase, settings, 1));
            drawTablePlot(*b.cad, origin, plot);
            drawing += cpuNow() - t1;
            counting += t1 - t0;
            texts += plot.texts().size();
        }
    }
    const auto perRound = [&](std::chrono::nanoseconds t) {
        return std::chrono::duration<double, std::milli>(t).count() / state.iterations();
    };
    state.counters["count_cpu_ms"] = perRound(counting);
    state.counters["draw_cpu_ms"] = perRound(drawing);
    state.counters["boards"] = static_cast<double>(b.boards.size());
    state.counters["texts/round"] =
        benchmark::Counter(static_cast<double>(texts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScheduleBuilding)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
