// A Session driven as the window drives it: clicks of a toolbar tool (the circuit-number tool,
// which picks the line under the cursor and walks it towards its board) on generated plans of
// 100k and 1M entities, at the working zoom (a screen showing about 20 m). Each iteration is
// one click: press and release at the next of 1,000 points spread over the plan.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "generated_plan.h"
#include "session/replay.h"
#include "session/session.h"

namespace {

using namespace dvp;

void BM_ToolClick(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ReplayInteraction ui;
    SessionOptions options;
    options.fileCommands = false;
    Session session(ui, options);
    session.startUp();
    auto plan = bench::makeFloorPlan(count);
    session.cad().drawing().takeContents(*plan);
    const double side = 1000.0 * std::sqrt(count / 100.0);
    session.cad().view().setWindowSize(1563, 839);
    session.cad().view().zoomToBox(
        Box{{side / 2 - 1000, side / 2 - 550}, {side / 2 + 1000, side / 2 + 550}});
    session.toolbar("linyenum");

    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(side / 2 - 900, side / 2 + 900);
    std::vector<Point> clicks(1000);
    for (Point& p : clicks)
        p = {pos(rng), pos(rng) * 0.5 + side / 4};
    size_t i = 0;
    for (auto _ : state) {
        const Point p = clicks[i++ % clicks.size()];
        session.press(p, button::Left, false);
        session.release(p, button::Left, false);
        // The messages a click may show are kept by the interaction; they are not the cost.
        if (ui.shown.size() > 4096)
            ui.shown.clear();
    }
    state.SetLabel(std::to_string(count) + " entities");
}

} // namespace

BENCHMARK(BM_ToolClick)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
