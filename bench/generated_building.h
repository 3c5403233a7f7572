// A generated building for the benchmarks that walk an installation: 39 floor boards of 12
// circuits × 8 consumers (socket chains, lighting chains, junction boxes, circuit send/take
// pairs) and a main board feeding them by risers and "T:" feeds, laid over a generated
// architectural plan of a given number of entities on the layer "mimari".
#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/topology/fixture_builder.h"

namespace dvp::bench {

using fixture::Installation;

constexpr int kFloors = 39;
constexpr double kFloorSpacing = 2500; // between floor boards, drawing units

// The architectural plan: about 100 entities per 1000 × 1000 units (walls, furniture,
// symbols of the architect) on the layer "mimari".
inline void addPlan(Drawing& d, int count) {
    std::mt19937 rng(7);
    const double side = 1000.0 * std::sqrt(count / 100.0);
    std::uniform_real_distribution<double> pos(-side / 2, side / 2), len(5, 200), ang(0, 2 * kPi);
    Layer plan;
    plan.name = "mimari";
    const LayerId layer = d.addLayer(plan);
    Block sym;
    sym.name = "Koltuk";
    Entity outline;
    outline.geom = CircleGeom{{0, 0}, 30};
    sym.entities.push_back(outline);
    const BlockId block = d.addBlock(sym);
    Drawing::BulkLoad bulk(d);
    for (int i = 0; i < count; ++i) {
        const Point p{pos(rng), pos(rng)};
        Entity e;
        e.layer = layer;
        switch (i % 4) {
        case 0:
        case 1:
            e.geom = LineGeom{p, polar(p, ang(rng), len(rng))};
            break;
        case 2: {
            PolylineGeom pl;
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
        d.add(e);
    }
}

// One floor board with twelve circuits of eight consumers each.
inline EntityId addFloor(Installation& f, Point o, const std::string& label) {
    const EntityId board = f.board(o, label, 0, 1.2); // 12 slots
    for (int k = 1; k <= 12; ++k) {
        const double x = o.x + (k - 6.5) * 60, run = o.y + 30 + 4 * k, base = o.y + 100;
        const Point slot = f.slotPoint(board, k);
        auto toBoard = [&](Point from, const char* layer) {
            return f.line({from, {x, run}, {slot.x, run}, slot}, layer);
        };
        auto column = [&](int j) { return Point{x, base + 40.0 * j}; };
        if (k <= 4) { // a daisy chain of sockets
            for (int j = 0; j < 8; ++j)
                f.socket(column(j), "300W");
            for (int j = 7; j > 0; --j)
                f.line({column(j), column(j - 1)});
            toBoard(column(0), "elkprizhat");
        } else if (k <= 8) { // a chain of luminaires
            for (int j = 0; j < 8; ++j)
                f.luminaire(column(j), "T1-3x40W");
            for (int j = 7; j > 0; --j)
                f.line({column(j), column(j - 1)}, "elkisikhat");
            toBoard(column(0), "elkisikhat");
        } else if (k <= 10) { // sent through a take symbol at the board to a send symbol
            const std::string l = "L:" + label + "-" + std::to_string(k);
            const Point stub = slot + Vec{0, 10};
            f.feed(stub + Vec{0, fixture::kFeedRadius}, fixture::kTake, l);
            f.line({stub, slot});
            const Point far{x, o.y + 600};
            const EntityId send = f.feed(far, fixture::kSend, l);
            for (int j = 0; j < 8; ++j)
                f.socket(far + Vec{0, 40.0 * (j + 1)}, "200W");
            for (int j = 7; j > 0; --j)
                f.line({far + Vec{0, 40.0 * (j + 1)}, far + Vec{0, 40.0 * j}});
            f.line({far + Vec{0, 40}, f.onFeed(send, far + Vec{0, 40})});
        } else { // a junction box with eight sockets around it
            const EntityId box = f.junctionBox(column(0));
            toBoard(f.onFeed(box, {x, run}), "elkprizhat");
            for (int j = 0; j < 8; ++j) {
                const Point s = polar(column(0), kPi * j / 7, 25);
                f.socket(s, "100W");
                f.line({s, f.onFeed(box, s)});
            }
        }
    }
    return board;
}

struct Building {
    std::unique_ptr<Cad> cad;
    std::vector<EntityId> boards; // in counting order: the floors, then the main board
};

inline Building makeBuilding(int planEntities) {
    Building b;
    b.cad = std::make_unique<Cad>();
    addPlan(b.cad->drawing(), planEntities);
    Installation f(*b.cad);
    std::vector<EntityId> floors;
    for (int i = 0; i < kFloors; ++i) {
        const Point o{(i % 7 - 3) * kFloorSpacing, (i / 7) * kFloorSpacing};
        floors.push_back(addFloor(f, o, "NT" + std::to_string(i + 1)));
    }
    // The main board below and beside the floors: odd floors by a riser drawn to their
    // board, even floors by a "T:" feed beside the main board.
    const Point mainAt{-11000, -2000};
    const EntityId at = f.board(mainAt, "AT", 0, 4, "", fixture::kMainBoard); // 40 slots
    for (int i = 0; i < kFloors; ++i) {
        const int slot = i + 1;
        const Point s = f.slotPoint(at, slot);
        if (i % 2 == 0) {
            const Point o = f.at(floors[i]);
            const double runY = o.y - 60 - 3 * i;
            f.line({o, {o.x, runY}, {s.x, runY}, s}, "elkkolonhat3F");
        } else {
            const Point feedAt = s + Vec{0, 300 + 10.0 * i};
            const std::string name = "NT" + std::to_string(i + 1);
            const EntityId feed = f.feed(feedAt, fixture::kSend, "T:" + name + "=" + name);
            f.line({f.onFeed(feed, s), s}, "elkkolonhat1F");
        }
    }
    b.boards = floors;
    b.boards.push_back(at);
    return b;
}

} // namespace dvp::bench
