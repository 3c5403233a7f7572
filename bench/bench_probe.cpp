// Cost of one small probe (the tracing tools' 1×1 square query) on generated plans of
// 10k, 100k and 1M entities at the density of a real floor plan. The R-tree keeps the
// cost of one probe nearly flat as the plan grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include "engine/drawing.h"
#include "engine/selection.h"

namespace {

using namespace dvp;

// About 100 entities per 10 m × 10 m (1000 × 1000 units) cell: walls, furniture, symbols.
std::unique_ptr<Drawing> makePlan(int count) {
    // Each call builds a fresh drawing; the fixed seed 7 gives the same plan for a given count on
    // every run, so the three sizes are comparable.
    auto d = std::make_unique<Drawing>();
    std::mt19937 rng(7);
    // The plan is a square of count / 100 cells of 1000 × 1000 units, so each cell holds about 100
    // entities; for 1M entities, sqrt(10 000) = 100 and the side is 100 000 units.
    const double side = 1000.0 * std::sqrt(count / 100.0);
    std::uniform_real_distribution<double> pos(0, side), len(5, 200), ang(0, 2 * kPi);
    Block sym;
    sym.name = "Tek Faz Topraklı Priz";
    Entity outline;
    outline.geom = CircleGeom{{0, 0}, 5};
    sym.entities.push_back(outline);
    Entity bar;
    bar.geom = LineGeom{{-5, 0}, {5, 0}};
    sym.entities.push_back(bar);
    const BlockId block = d->addBlock(sym);
    Drawing::BulkLoad bulk(*d);
    for (int i = 0; i < count; ++i) {
        const Point p{pos(rng), pos(rng)};
        Entity e;
        // Two of every four entities are lines, one a polyline and one a socket insert, so 1M
        // gives 500 000 lines, 250 000 polylines and 250 000 inserts.
        switch (i % 4) {
        case 0:
        case 1:
            e.geom = LineGeom{p, polar(p, ang(rng), len(rng))};
            break;
        case 2: {
            PolylineGeom pl;
            // An open polyline of three vertices: p, then points len away from p at angles 0 and 1
            // radian.
            pl.vertices = {{p, 0}, {polar(p, 0, len(rng)), 0}, {polar(p, 1, len(rng)), 0}};
            e.geom = pl;
            break;
        }
        default: {
            InsertGeom ins;
            ins.block = block;
            ins.position = p;
            ins.rotation = ang(rng);
            e.geom = ins;
        }
        }
        d->add(e);
    }
    return d;
}

// Each plan is built once per entity count and kept for the whole process, so the build never
// falls inside a timed loop; operator[] leaves a null slot the first time a count is asked for.
const Drawing& plan(int count) {
    static std::map<int, std::unique_ptr<Drawing>> cache;
    auto& slot = cache[count];
    if (!slot)
        slot = makePlan(count);
    return *slot;
}

void BM_ProbeSquare(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Drawing& d = plan(count);
    const Box ext = d.extents();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(ext.min.x, ext.max.x), y(ext.min.y, ext.max.y);
    size_t found = 0;
    for (auto _ : state) {
        const Point c{x(rng), y(rng)};
        // A 1 × 1 square centred on c, vertices starting at its top-left corner and going
        // clockwise.
        const Point square[] = {{c.x - 0.5, c.y + 0.5},
                                {c.x + 0.5, c.y + 0.5},
                                {c.x + 0.5, c.y - 0.5},
                                {c.x - 0.5, c.y - 0.5}};
        // The hits are summed and passed to DoNotOptimize after the loop, so the query result is
        // used.
        found += queryPolygon(d, square).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["entities"] = count;
}
// Probes as a walk along installation lines makes them: each near the one before.
void BM_ProbeWalk(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Drawing& d = plan(count);
    const Box ext = d.extents();
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> step(-60, 60);
    Point c = ext.centre();
    size_t found = 0;
    for (auto _ : state) {
        // Each step moves at most 60 units on each axis, and clamping keeps the walk inside the
        // plan's extents.
        c = {std::clamp(c.x + step(rng), ext.min.x, ext.max.x),
             std::clamp(c.y + step(rng), ext.min.y, ext.max.y)};
        const Point square[] = {{c.x - 0.5, c.y + 0.5},
                                {c.x + 0.5, c.y + 0.5},
                                {c.x + 0.5, c.y - 0.5},
                                {c.x - 0.5, c.y - 0.5}};
        found += queryPolygon(d, square).size();
    }
    benchmark::DoNotOptimize(found);
    state.counters["entities"] = count;
}
BENCHMARK(BM_ProbeWalk)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_ProbeSquare)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
