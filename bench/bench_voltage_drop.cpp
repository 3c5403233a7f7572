// The voltage drop of every socket of the generated building over a 1M-entity plan, one after
// another as an engineer checks them: the trace to the board, the riser to the main board
// (counted on the spot), the dialogs answered, the texts drawn. The median time of one
// calculation is reported as "median_ms", that of the calculations drawn in full as
// "median_drawn_ms"; both should stay under 5 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "calc/voltage_drop_command.h"
#include "engine/scripted_interaction.h"
#include "generated_building.h"
#include "schedule/count_board.h"
#include "topology/trace_view.h"

namespace {

using namespace dvp;
using namespace dvp::bench;

// Answers the setup page with "TAMAM" and the section page with its calculation and "Tamam".
class Answers : public ScriptedInteraction {
public:
    void runForm(Form& form) override {
        form.setInteraction(this);
        if (form.findByNameOrCaption("TAMAM") && form.control("sayfaKurulum").visible) {
            form.press("TAMAM");
            return;
        }
        form.press("v1hesapla");
        if (form.isOpen())
            form.press("v1tamam");
        if (form.isOpen())
            form.cancel();
    }
};

struct Prepared {
    Building building;
    std::vector<EntityId> sockets;
    // The label index the program keeps for the drawing between commands.
    std::unique_ptr<LabelIndex> labels;
};

Prepared& prepared(int planEntities) {
    static std::map<int, Prepared> cache;
    auto it = cache.find(planEntities);
    if (it != cache.end())
        return it->second;
    Prepared p{makeBuilding(planEntities), {}, nullptr};
    Cad& cad = *p.building.cad;
    p.labels = std::make_unique<LabelIndex>(cad.drawing());
    // Every board counted, as the calculation needs the stored totals.
    ScriptedInteraction quiet;
    for (EntityId board : p.building.boards)
        linyesay(cad, board, quiet, {}, p.labels.get());
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (view.isBlock(e.handle) && view.nameEndsWith(e.handle, "Priz"))
            p.sockets.push_back(e.handle);
    });
    return cache.emplace(planEntities, std::move(p)).first->second;
}

void BM_VoltageDropEverySocket(benchmark::State& state) {
    Prepared& p = prepared(static_cast<int>(state.range(0)));
    Cad& cad = *p.building.cad;
    Answers ui;
    std::unique_ptr<FrmToprak> form = std::make_unique<FrmToprak>();
    std::vector<double> ms, drawnMs;
    size_t next = 0, drawn = 0;
    for (auto _ : state) {
        const EntityId socket = p.sockets[next++ % p.sockets.size()];
        cad.cadUnselectAll();
        cad.cadSelectEntity(socket);
        const auto t0 = std::chrono::steady_clock::now();
        VoltageDropContext context;
        context.labels = p.labels.get();
        const VoltageDropOutcome out =
            gerakimhesap(cad, ui, socket, TableOrigin{-60000, 60000}, *form, context);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
        if (out == VoltageDropOutcome::Drawn) {
            ++drawn;
            drawnMs.push_back(s * 1000);
        }
        ui.clearTranscript();
    }
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["median_ms"] = median(ms);
    // Sockets in the middle of a chain, and floors whose board has no feeding line, end with
    // a message early; the calculations drawn in full are timed on their own as well.
    state.counters["median_drawn_ms"] = median(drawnMs);
    state.counters["sockets"] = static_cast<double>(p.sockets.size());
    state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_VoltageDropEverySocket)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
