// Cost of the electrical pen on generated plans of 100k and 1M entities at the density of a
// real floor plan: a pen press (the neighbourhood cache, the step, the line inserted and the
// guide lines converted; undone outside the timing), alternately from a socket to another
// socket and from a socket to a free point near walls, and a preview mouse move (the cache
// and the step worked out without drawing).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "engine/cad.h"
#include "engine/undo.h"
#include "generated_plan.h"
#include "symbols/pen_tool.h"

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

struct Plan {
    Cad cad;
    std::vector<EntityId> sockets;
};

Plan& plan(int count) {
    static std::map<int, std::unique_ptr<Plan>> cache;
    auto& slot = cache[count];
    if (!slot) {
        slot = std::make_unique<Plan>();
        auto generated = bench::makeFloorPlan(count);
        slot->cad.drawing().takeContents(*generated);
        // A screen of 20 m around the plan's centre: 2000 units over 800 pixels.
        slot->cad.view().setView(slot->cad.drawing().extents().centre(), kScreenPixels / 2000);
        slot->cad.cadSetCurrentLayerByName("elkDuvar");
        for (EntityId e = slot->cad.cadFirstEntity(); e; e = slot->cad.cadNextEntity(e))
            if (slot->cad.drawing().entity(e)->tryAs<InsertGeom>())
                slot->sockets.push_back(e);
    }
    return *slot;
}

void BM_PenPress(benchmark::State& state) {
    Plan& p = plan(static_cast<int>(state.range(0)));
    Cad& cad = p.cad;
    QuietInteraction ui;
    ProgramState st;
    PenTool pen(cad, st, ui, {});
    std::mt19937 rng(31);
    std::uniform_int_distribution<size_t> pick(0, p.sockets.size() - 1);
    std::uniform_real_distribution<double> off(-150, 150);
    size_t drawn = 0, converted = 0;
    bool toSocket = false;
    for (auto _ : state) {
        state.PauseTiming();
        const EntityId a = p.sockets[pick(rng)];
        const Point s = cad.cadInsertPoint(a);
        EntityId t;
        Point g{s.x + off(rng), s.y + off(rng)};
        toSocket = !toSocket;
        if (toSocket) {
            t = p.sockets[pick(rng)];
            g = cad.cadInsertPoint(t);
        }
        cad.cadUnselectAll();
        cad.cadSelectEntity(a);
        const size_t steps = cad.drawing().history().size();
        st.convertedLines.clear();
        state.ResumeTiming();
        const PenOutcome out = pen.press(g, t, false);
        state.PauseTiming();
        drawn += out.changed;
        converted += !st.convertedLines.empty();
        if (cad.drawing().history().size() != steps)
            cad.drawing().history().undo();
        state.ResumeTiming();
    }
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn) / state.iterations());
    state.counters["converted"] =
        benchmark::Counter(static_cast<double>(converted) / state.iterations());
}

void BM_PenPreviewMove(benchmark::State& state) {
    Plan& p = plan(static_cast<int>(state.range(0)));
    Cad& cad = p.cad;
    QuietInteraction ui;
    ProgramState st;
    PenTool pen(cad, st, ui, {});
    std::mt19937 rng(37);
    std::uniform_int_distribution<size_t> pick(0, p.sockets.size() - 1);
    std::uniform_real_distribution<double> off(-150, 150);
    size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const EntityId a = p.sockets[pick(rng)];
        const Point s = cad.cadInsertPoint(a);
        cad.cadUnselectAll();
        cad.cadSelectEntity(a);
        const Point g{s.x + off(rng), s.y + off(rng)};
        state.ResumeTiming();
        const PenPreview preview = pen.previewAt(g, {}, false);
        shown += !preview.empty();
    }
    state.counters["shown"] = benchmark::Counter(static_cast<double>(shown) / state.iterations());
}

BENCHMARK(BM_PenPress)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PenPreviewMove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
