// Cost of the object-snap search at the cursor, which runs at every mouse move, on generated
// plans of 100k and 1M entities at the density of a real floor plan: at the working zoom (a
// screen showing about 20 m), with the whole plan on screen (the widest aperture), and the
// whole mouse-move path of the command processor while a line is being drawn.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "engine/cad.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "engine/commands/object_snap.h"

namespace {

using namespace dvp;

constexpr double kAperturePixels = 10;
constexpr double kScreenPixels = 800;

// About 100 entities per 10 m × 10 m (1000 × 1000 units) cell: walls, arcs, furniture,
// symbols and texts.
void fillPlan(Drawing& d, int count) {
    std::mt19937 rng(7);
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
    const BlockId block = d.addBlock(sym);
    Drawing::BulkLoad bulk(d);
    for (int i = 0; i < count; ++i) {
        const Point p{pos(rng), pos(rng)};
        Entity e;
        switch (i % 6) {
        case 0:
        case 1:
            e.geom = LineGeom{p, polar(p, ang(rng), len(rng))};
            break;
        case 2: {
            PolylineGeom pl;
            pl.vertices = {{p, 0}, {polar(p, 0, len(rng)), 0.3}, {polar(p, 1, len(rng)), 0}};
            e.geom = pl;
            break;
        }
        case 3:
            e.geom = ArcGeom{p, len(rng) / 4, ang(rng), ang(rng)};
            break;
        case 4: {
            TextGeom t;
            t.position = t.alignPoint = p;
            t.height = 10;
            t.text = "Salon";
            e.geom = t;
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
        d.add(e);
    }
}

Cad& plan(int count) {
    static std::map<int, std::unique_ptr<Cad>> cache;
    auto& slot = cache[count];
    if (!slot) {
        slot = std::make_unique<Cad>();
        fillPlan(slot->drawing(), count);
    }
    return *slot;
}

void snapAt(benchmark::State& state, double unitsPerPixel) {
    const Drawing& d = plan(static_cast<int>(state.range(0))).drawing();
    const Box ext = d.extents();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(ext.min.x, ext.max.x), y(ext.min.y, ext.max.y);
    const double aperture = kAperturePixels * unitsPerPixel;
    size_t snapped = 0;
    for (auto _ : state) {
        SnapQuery q;
        q.cursor = {x(rng), y(rng)};
        q.aperture = aperture;
        q.modes = snap::Standard;
        q.from = Point{q.cursor.x - 100, q.cursor.y - 50};
        snapped += static_cast<bool>(findObjectSnap(d, q));
    }
    state.counters["snapped"] =
        benchmark::Counter(static_cast<double>(snapped) / state.iterations());
}

// A screen of 20 m: 2000 units over 800 pixels.
void BM_SnapWorkingZoom(benchmark::State& state) {
    snapAt(state, 2000 / kScreenPixels);
}

// The whole plan on one screen: the aperture covers the most.
void BM_SnapWholePlan(benchmark::State& state) {
    const double side = 1000.0 * std::sqrt(state.range(0) / 100.0);
    snapAt(state, side / kScreenPixels);
}

// Everything a mouse move does while the second point of a line is asked: snap, polar
// tracking and the rubber band.
void BM_PointerMoveDuringLine(benchmark::State& state) {
    Cad& cad = plan(static_cast<int>(state.range(0)));
    cad.settings().polarOn = true;
    const Box ext = cad.drawing().extents();
    const Point centre = ext.centre();
    cad.view().setView(centre, kScreenPixels / 2000);
    CommandProcessor proc(cad);
    proc.runCommand(cmd::Line);
    proc.submit(std::to_string(centre.x) + "," + std::to_string(centre.y));
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> off(-1000, 1000);
    for (auto _ : state)
        proc.pointerMove({centre.x + off(rng), centre.y + off(rng)});
    proc.escape();
}

BENCHMARK(BM_SnapWorkingZoom)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapWholePlan)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PointerMoveDuringLine)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
