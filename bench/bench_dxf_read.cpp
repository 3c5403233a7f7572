// Reading a large architectural plan: a generated DXF of about 22 MB and 170 000 entities
// (walls, room outlines, doors and furniture as block references with attributes, texts,
// columns as hatches) read into the engine's drawing, R-tree included.
//
// The plan is written to $DEVREPLAN_BENCH_PLAN when that is set (and reused when it already
// exists), so that another reader can be timed on the same file, e.g.
//   DEVREPLAN_BENCH_PLAN=/tmp/plan.dxf bench_dxf_read
//   /usr/bin/time -v bench_dxf_read --benchmark_filter=ReadPlan   (peak memory of reading)
//   /usr/bin/time -v /usr/bin/python3 -c "import ezdxf; ezdxf.readfile('/tmp/plan.dxf')"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/cad.h"
#include "files/drawing_files.h"
#include "files/dxf_writer.h"

namespace {

using namespace dvp;

// A floor plan of rooms on a grid, repeated until it has about 170 000 entities.
void buildPlan(Drawing& d) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    const char* layers[] = {"DUVAR", "KAPI", "PENCERE", "MOBILYA",  "YAZI",
                            "KOLON", "AKS",  "TEFRIS",  "MERDIVEN", "OLCU"};
    std::vector<LayerId> ids;
    for (int i = 0; i < 10; ++i) {
        Layer l;
        l.name = layers[i];
        l.colour = 1 + i;
        ids.push_back(d.addLayer(l));
    }
    // Door and furniture blocks, the furniture with a label attribute.
    Block door;
    door.name = "KAPI90";
    Entity leaf, swing;
    leaf.geom = LineGeom{{0, 0}, {0, 90}};
    swing.geom = ArcGeom{{0, 0}, 90, 0, kPi / 2};
    door.entities = {leaf, swing};
    const BlockId doorId = d.addBlock(door);
    Block chair;
    chair.name = "SANDALYE";
    Entity seat, label;
    seat.geom = PolylineGeom{{{{0, 0}, 0}, {{45, 0}, 0}, {{45, 45}, 0}, {{0, 45}, 0}}, true, 0};
    AttDefGeom ad;
    ad.tag = "NO";
    ad.text.height = 5;
    label.geom = ad;
    chair.entities = {seat, label};
    const BlockId chairId = d.addBlock(chair);

    Drawing::BulkLoad bulk(d);
    size_t made = 0;
    auto add = [&](Entity e, int layer) {
        e.layer = ids[layer];
        d.add(std::move(e));
        ++made;
    };
    for (int ry = 0; made < 170000; ++ry) {
        for (int rx = 0; rx < 40 && made < 170000; ++rx) {
            // Millimetre precision, as plans drawn in centimetres usually have.
            const double x0 = std::round((rx * 500.0 + jitter(rng)) * 1000) / 1000;
            const double y0 = std::round((ry * 400.0 + jitter(rng)) * 1000) / 1000;
            // Walls: 30 line segments with openings.
            for (int k = 0; k < 30; ++k) {
                Entity w;
                const double t = k * 25.0;
                w.geom = k % 2 ? LineGeom{{x0 + t, y0}, {x0 + t + 20.125, y0}}
                               : LineGeom{{x0, y0 + t}, {x0, y0 + t + 20.375}};
                add(w, 0);
            }
            Entity room;
            room.geom = PolylineGeom{{{{x0 + 10, y0 + 10}, 0},
                                      {{x0 + 490, y0 + 10}, 0},
                                      {{x0 + 490, y0 + 390}, 0.1},
                                      {{x0 + 10, y0 + 390}, 0}},
                                     true,
                                     0};
            add(room, 7);
            Entity dr;
            InsertGeom di;
            di.block = doorId;
            di.position = {x0 + 100, y0};
            di.rotation = (rx % 4) * kPi / 2;
            dr.geom = di;
            add(dr, 1);
            for (int c = 0; c < 1; ++c) {
                Entity ch;
                InsertGeom ci;
                ci.block = chairId;
                ci.position = {x0 + 200 + c * 60, y0 + 150};
                Attribute a;
                a.tag = "NO";
                a.text.text = std::to_string(rx * 3 + c);
                a.text.position = ci.position;
                a.text.height = 5;
                ci.attributes.push_back(a);
                ch.geom = ci;
                add(ch, 3);
            }
            Entity name;
            TextGeom tg;
            tg.position = {x0 + 250, y0 + 200};
            tg.height = 15;
            tg.text = "ODA " + std::to_string(ry) + "-" + std::to_string(rx);
            name.geom = tg;
            add(name, 4);
            Entity column;
            HatchGeom h;
            h.loops.push_back({{{{x0 - 15, y0 - 15}, 0},
                                {{x0 + 15, y0 - 15}, 0},
                                {{x0 + 15, y0 + 15}, 0},
                                {{x0 - 15, y0 + 15}, 0}}});
            column.geom = h;
            add(column, 5);
            Entity ring;
            ring.geom = CircleGeom{{x0 + 250, y0 + 300}, 30};
            add(ring, 8);
        }
    }
}

const std::string& planPath() {
    static const std::string path = [] {
        const char* env = std::getenv("DEVREPLAN_BENCH_PLAN");
        std::string p = env && *env
                            ? env
                            : (std::filesystem::temp_directory_path() /
                               ("devreplan-bench-plan-" + std::to_string(::getpid()) + ".dxf"))
                                  .string();
        if (!std::filesystem::exists(p)) {
            Drawing d;
            buildPlan(d);
            std::ofstream(p, std::ios::binary) << writeDxf(d);
        }
        if (!env || !*env)
            std::atexit([] { std::filesystem::remove(planPath()); });
        return p;
    }();
    return path;
}

void ReadPlan(benchmark::State& state) {
    const std::string& path = planPath();
    DrawingFiles files;
    size_t entities = 0;
    for (auto _ : state) {
        Drawing d;
        std::string error;
        if (!files.load(d, path, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        entities = d.entityCount();
        benchmark::DoNotOptimize(d.extents());
    }
    const auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["MB"] = bytes / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(ReadPlan)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
