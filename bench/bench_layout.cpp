// The luminaire layout on a generated plan of 1M entities at the density of a real floor plan:
// a grid of 20 × 20 luminaires with their labels laid out in a 20 × 20 m room as one undo step
// (undone outside the timing). The target is under 50 ms a layout.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "engine/cad.h"
#include "engine/undo.h"
#include "generated_plan.h"
#include "symbols/luminaire_layout.h"

namespace {

using namespace dvp;

Cad& plan(int count) {
    static std::map<int, std::unique_ptr<Cad>> cache;
    auto& slot = cache[count];
    if (!slot) {
        slot = std::make_unique<Cad>();
        auto generated = bench::makeFloorPlan(count);
        slot->drawing().takeContents(*generated);
        // A luminaire with a label attribute, as the symbol library's are.
        Block b;
        b.name = "Avize Armatür";
        Entity circle;
        circle.geom = CircleGeom{{0, 0}, 10};
        b.entities.push_back(circle);
        Entity att;
        AttDefGeom def;
        def.tag = "ETIKET";
        def.text.text = "P-1x40W";
        def.text.position = def.text.alignPoint = {-30, 15};
        def.text.height = 8;
        att.geom = def;
        b.entities.push_back(att);
        b.flags = 2;
        slot->drawing().addBlock(std::move(b));
        slot->cadAddLayer("elksembol", 4, "Continuous", 30);
        slot->drawing().history().clear();
    }
    return *slot;
}

void BM_LayoutGrid20x20(benchmark::State& state) {
    Cad& cad = plan(static_cast<int>(state.range(0)));
    const Point centre = cad.drawing().extents().centre();
    LayoutChoice choice;
    choice.block = "Avize Armatür";
    choice.label = "T1-2x36W";
    choice.across = choice.along = 20;
    const Point s{centre.x - 1000, centre.y - 1000}, r{centre.x + 1000, centre.y + 1000};
    size_t laid = 0;
    for (auto _ : state) {
        {
            Transaction tr(cad.drawing(), "Armatür Yerleşimi");
            laid = layGrid(cad, s, r, choice, 1).size();
        }
        state.PauseTiming();
        cad.drawing().history().undo();
        state.ResumeTiming();
    }
    state.counters["luminaires"] = static_cast<double>(laid);
}

} // namespace

BENCHMARK(BM_LayoutGrid20x20)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
