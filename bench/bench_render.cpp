// Time to paint one frame of generated plans into a 1920×1080 image: the whole plan of 100k
// and 1M entities, and a zoomed-in view of the 1M plan (what a user sees while working).
// The counters say how many entities the R-tree gave, how many were painted in full and how
// many became dots.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "engine/drawing.h"
#include "render/gui_application.h"
#include "render/renderer.h"

namespace {

using namespace dvp;

// A floor plan's density: about 100 entities per 10 m × 10 m (1000 × 1000 units) cell —
// walls and furniture lines and polylines, arcs of doors, socket and luminaire symbols, and
// room texts — on the usual layers, walls first as drawings are usually built.
std::unique_ptr<Drawing> makePlan(int count) {
    auto d = std::make_unique<Drawing>();
    std::mt19937 rng(7);
    const double side = 1000.0 * std::sqrt(count / 100.0);
    std::uniform_real_distribution<double> pos(0, side), len(5, 200), ang(0, 2 * kPi);
    auto addLayer = [&](const char* name, int colour, int weight) {
        Layer l;
        l.name = name;
        l.colour = colour;
        l.lineWeight = weight;
        return d->addLayer(l);
    };
    const LayerId walls = addLayer("elkDuvar", 7, 20);
    const LayerId sockets = addLayer("elkprizhat", 1, 50);
    const LayerId symbols = addLayer("elksembol", 2, 30);
    const LayerId texts = addLayer("elkmetin", 4, 20);
    TextStyle style;
    style.name = "Elektrik";
    style.font = "arial";
    const StyleId styleId = d->addTextStyle(style);
    Block sym;
    sym.name = "Tek Faz Topraklı Priz";
    Entity outline;
    outline.colour = kColourByBlock;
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
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            e.layer = walls;
            e.geom = LineGeom{p, polar(p, ang(rng), len(rng))};
            break;
        case 4:
        case 5: {
            e.layer = sockets;
            PolylineGeom pl;
            pl.vertices = {{p, 0}, {polar(p, 0, len(rng)), 0}, {polar(p, 1, len(rng)), 0}};
            e.geom = pl;
            break;
        }
        case 6:
            e.layer = walls;
            e.geom = ArcGeom{p, len(rng) / 2, 0, kPi / 2};
            break;
        case 7:
        case 8: {
            e.layer = symbols;
            InsertGeom ins;
            ins.block = block;
            ins.position = p;
            ins.rotation = ang(rng);
            e.geom = ins;
            break;
        }
        default: {
            e.layer = texts;
            TextGeom t;
            t.position = p;
            t.height = 12;
            t.style = styleId;
            t.text = "Çocuk Odası";
            e.geom = t;
        }
        }
        d->add(e);
    }
    return d;
}

const Drawing& plan(int count) {
    static std::map<int, std::unique_ptr<Drawing>> cache;
    auto& slot = cache[count];
    if (!slot)
        slot = makePlan(count);
    return *slot;
}

void paintFrames(benchmark::State& state, const Drawing& d, const ViewTransform& view,
                 bool antialias) {
    std::string error;
    if (!render::ensureGuiApplication(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    QImage image(view.width(), view.height(), QImage::Format_ARGB32_Premultiplied);
    render::Renderer renderer(d);
    render::RenderOptions options;
    options.antialias = antialias;
    render::RenderStats stats;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        stats = renderer.paint(painter, view, options);
    }
    state.counters["queried"] = static_cast<double>(stats.queried);
    state.counters["painted"] = static_cast<double>(stats.painted);
    state.counters["dots"] = static_cast<double>(stats.dots);
    state.counters["textLines"] = static_cast<double>(stats.textLines);
}

// The whole plan in the window. Arguments: entity count, antialiasing.
void BM_RenderFullView(benchmark::State& state) {
    const Drawing& d = plan(static_cast<int>(state.range(0)));
    ViewTransform view;
    view.setWindowSize(1920, 1080);
    view.zoomToBox(d.extents());
    paintFrames(state, d, view, state.range(1) != 0);
}
BENCHMARK(BM_RenderFullView)
    ->Args({100'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A few rooms of the 1M plan: 2 000 × 1 125 units (20 m × 11 m) at the plan's centre.
void BM_RenderZoomed(benchmark::State& state) {
    const Drawing& d = plan(1'000'000);
    ViewTransform view;
    view.setWindowSize(1920, 1080);
    const Point c = d.extents().centre();
    view.zoomToBox({{c.x - 1000, c.y - 562}, {c.x + 1000, c.y + 562}}, 0);
    paintFrames(state, d, view, state.range(0) != 0);
}
BENCHMARK(BM_RenderZoomed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
