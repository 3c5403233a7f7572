// Cost of placing a socket with `priz` on generated plans of 100k and 1M entities at the
// density of a real floor plan: a placing click (the neighbourhood cache, the wall snap, the
// conflict check and the insert, undone outside the timing) and a preview mouse move (the
// cache, the snap and the outline of the symbol).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

#include "engine/cad.h"
#include "engine/undo.h"
#include "generated_plan.h"
#include "model/nearby_geometry.h"
#include "model/program_state.h"
#include "symbols/symbol_placer.h"

namespace {

using namespace dvp;

constexpr double kScreenPixels = 800;

// Answers every message with its default, silently.
class QuietInteraction : public Interaction {
public:
    Answer message(const std::string&, const std::string&, Buttons, Icon, Answer a) override {
        return a;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::optional<Point> pickPoint(const std::string&) override { return std::nullopt; }
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string&,
                                        int) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void setCaption(const std::string&) override {}
    void setStatus(const std::string&) override {}
    void progress(const std::string&, int) override {}
};

Cad& plan(int count) {
    static std::map<int, std::unique_ptr<Cad>> cache;
    auto& slot = cache[count];
    if (!slot) {
        slot = std::make_unique<Cad>();
        auto generated = bench::makeFloorPlan(count);
        slot->drawing().takeContents(*generated);
        // A screen of 20 m around the plan's centre: 2000 units over 800 pixels.
        slot->view().setView(slot->drawing().extents().centre(), kScreenPixels / 2000);
    }
    return *slot;
}

void BM_PlacingClick(benchmark::State& state) {
    Cad& cad = plan(static_cast<int>(state.range(0)));
    QuietInteraction ui;
    ProgramState st;
    SymbolPlacer placer(cad, ui, st);
    const Box ext = cad.drawing().extents();
    std::mt19937 rng(21);
    std::uniform_real_distribution<double> x(ext.min.x, ext.max.x), y(ext.min.y, ext.max.y);
    size_t placed = 0;
    for (auto _ : state) {
        const Point c{x(rng), y(rng)};
        buildNearbyGeometry(st.nearbyGeometry, cad, c.x, c.y, 60);
        const EntityId ref = placer.placeOnWall(WallTool::Socket, c, {});
        if (ref) {
            ++placed;
            state.PauseTiming();
            cad.drawing().history().undo();
            state.ResumeTiming();
        }
    }
    state.counters["placed"] = benchmark::Counter(static_cast<double>(placed) / state.iterations());
}

void BM_PreviewMove(benchmark::State& state) {
    Cad& cad = plan(static_cast<int>(state.range(0)));
    QuietInteraction ui;
    ProgramState st;
    SymbolPlacer placer(cad, ui, st);
    const Box ext = cad.drawing().extents();
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> x(ext.min.x, ext.max.x), y(ext.min.y, ext.max.y);
    size_t shown = 0;
    for (auto _ : state) {
        const Point c{x(rng), y(rng)};
        buildNearbyGeometry(st.nearbyGeometry, cad, c.x, c.y, 60);
        if (const auto where = placer.previewPlacement("priz", c, false)) {
            const Primitives outline = placer.outlineOf(*where);
            shown += !outline.empty();
        }
    }
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown) / state.iterations());
}

BENCHMARK(BM_PlacingClick)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
