// Small drawings built in code for the engine tests.
#pragma once

#include <random>

#include "engine/drawing.h"

namespace dvp::testing {

// The layer defaults to a default-constructed LayerId.
inline Entity line(Point a, Point b, LayerId layer = {}) {
    Entity e;
    e.layer = layer;
    e.geom = LineGeom{a, b};
    return e;
}

inline Entity polyline(std::vector<Vertex> v, bool closed = false) {
    Entity e;
    e.geom = PolylineGeom{std::move(v), closed, 0};
    return e;
}

inline Entity circle(Point c, double r) {
    Entity e;
    e.geom = CircleGeom{c, r};
    return e;
}

// A symbol block: a 4×4 square around the base point and a tag attribute definition.
inline BlockId addSquareBlock(Drawing& d, const std::string& name) {
    Block b;
    b.name = name;
    // The four corners run counterclockwise and the polyline is closed, so the square spans −2..2
    // on both axes.
    b.entities.push_back(polyline({{{-2, -2}}, {{2, -2}}, {{2, 2}}, {{-2, 2}}}, true));
    Entity att;
    AttDefGeom def;
    def.tag = "GUC";
    def.text.text = "300W";
    // The attribute text sits at (3, 0), just right of the square's edge at x = 2.
    def.text.position = def.text.alignPoint = {3, 0};
    def.text.height = 1;
    att.geom = def;
    b.entities.push_back(att);
    return d.addBlock(std::move(b));
}

inline Entity insert(BlockId block, Point p, double rotation = 0, double scale = 1) {
    Entity e;
    InsertGeom g;
    g.block = block;
    g.position = p;
    g.rotation = rotation;
    // All three axes take the same scale.
    g.xScale = g.yScale = g.zScale = scale;
    e.geom = g;
    return e;
}

// A random drawing of lines, polylines with bulges, circles, arcs, texts and rotated,
// scaled block references in a square of `size` units.
inline void fillRandom(Drawing& d, std::mt19937& rng, int count, double size) {
    // Small lengths run from 0.5 to size / 20; for example, size 1000 gives 0.5..50.
    std::uniform_real_distribution<double> pos(0, size), small(0.5, size / 20), ang(0, 2 * kPi);
    std::uniform_int_distribution<int> kind(0, 5);
    // The block is added before the bulk guard, and every insert made in the loop refers to it.
    const BlockId sym = addSquareBlock(d, "Kare Priz");
    // The guard lives until the function returns, so every random entity is added inside it.
    Drawing::BulkLoad bulk(d);
    for (int i = 0; i < count; ++i) {
        const Point p{pos(rng), pos(rng)};
        switch (kind(rng)) {
        case 0:
            d.add(line(p, polar(p, ang(rng), small(rng))));
            break;
        case 1: {
            // The polyline has a start vertex plus three more, each a random step from the
            // previous one. Only the second added vertex (k == 1) gets bulge 0.5. Polylines with
            // an even index i are closed.
            std::vector<Vertex> v{{p, 0}};
            for (int k = 0; k < 3; ++k)
                v.push_back({polar(v.back().p, ang(rng), small(rng)), k == 1 ? 0.5 : 0});
            d.add(polyline(v, i % 2 == 0));
            break;
        }
        case 2:
            d.add(circle(p, small(rng)));
            break;
        case 3: {
            Entity e;
            // Start and end angles are drawn independently, so the sweep of an arc can be
            // anything.
            e.geom = ArcGeom{p, small(rng), ang(rng), ang(rng)};
            d.add(e);
            break;
        }
        case 4: {
            Entity e;
            TextGeom t;
            t.position = t.alignPoint = p;
            t.height = small(rng) / 4;
            t.rotation = ang(rng);
            t.text = "Priz";
            e.geom = t;
            d.add(e);
            break;
        }
        default:
            // The scale is 0.5 + small / 10; for example, small = 20 gives 2.5.
            d.add(insert(sym, p, ang(rng), 0.5 + small(rng) / 10));
            break;
        }
    }
}

} // namespace dvp::testing
