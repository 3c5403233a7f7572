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
#include "generated_plan.h"
#include "render/gui_application.h"
#include "render/renderer.h"

namespace {

using namespace dvp;

const Drawing& plan(int count) {
    static std::map<int, std::unique_ptr<Drawing>> cache;
    auto& slot = cache[count];
    if (!slot)
        slot = bench::makeFloorPlan(count);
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
