// A generated floor plan for the benchmarks that paint or show a whole drawing.
#pragma once

#include <cmath>
#include <memory>
#include <random>

#include "engine/drawing.h"

namespace dvp::bench {

// A floor plan's density: about 100 entities per 10 m × 10 m (1000 × 1000 units) cell —
// walls and furniture lines and polylines, arcs of doors, socket and luminaire symbols, and
// room texts — on the usual layers, walls first as drawings are usually built.
inline std::unique_ptr<Drawing> makeFloorPlan(int count, unsigned seed = 7) {
    auto d = std::make_unique<Drawing>();
    std::mt19937 rng(seed);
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

} // namespace dvp::bench
