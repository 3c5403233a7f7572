// Explode and join. Explode breaks block references into their entities where the reference
// drew them (attributes become texts), polylines into lines and arcs, rectangles into lines
// and dimensions into the entities of their block. Join chains touching lines and polylines
// into polylines.
#include <cmath>

#include "engine/commands/command_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_registry.h"
#include "engine/explode.h"

namespace dvp {

namespace {

// Ends closer than this (drawing units) are joined.
constexpr double kJoinTolerance = 0.01;

// A new piece keeps all of the source's properties except its handle, which is blanked so adding
// assigns a fresh one, and its xdata.
Entity pieceOf(const Entity& source, Geometry g) {
    Entity e = source;
    e.handle = {};
    e.xdata.clear();
    e.geom = std::move(g);
    return e;
}

// Maps any angle into [0, 2π). For example, -π/2 becomes 3π/2 and 5π becomes π.
double normalised(double a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

std::vector<Entity> polylinePieces(const Entity& e, const PolylineGeom& p) {
    std::vector<Entity> out;
    const size_t n = p.vertices.size();
    // A closed polyline has n segments, the last wrapping from the final vertex back to vertex 0.
    // An open one has n-1, and none when it is empty. For example, four vertices give 3 segments
    // open and 4 closed.
    const size_t count = p.closed ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& a = p.vertices[i];
        const Point b = p.vertices[(i + 1) % n].p;
        // Zero-length segments yield no piece.
        if (a.p == b)
            continue;
        // A segment whose bulge gives an arc becomes an arc with normalised angles; otherwise it
        // becomes a straight line.
        if (auto arc = bulgeArc(a.p, b, a.bulge))
            out.push_back(pieceOf(e, ArcGeom{arc->centre, arc->radius, normalised(arc->start),
                                             normalised(arc->end)}));
        else
            out.push_back(pieceOf(e, LineGeom{a.p, b}));
    }
    return out;
}

std::vector<Entity> dimensionPieces(const Drawing& d, const Entity& e, const DimensionGeom& g) {
    std::vector<Entity> out;
    const Block* blk = d.block(d.blockByName(g.blockName));
    if (!blk)
        return out;
    const LayerId zero = d.layerByName("0");
    for (const Entity& child : blk->entities) {
        Entity p = child;
        p.handle = {};
        // Block children on no layer or on layer "0" take the dimension's layer, and ByBlock
        // colours take its colour, so the pieces look as the dimension drew them.
        if (!p.layer || p.layer == zero)
            p.layer = e.layer;
        if (p.colour == kColourByBlock)
            p.colour = e.colour;
        out.push_back(std::move(p));
    }
    return out;
}

class ExplodeCommand : public SelectingCommand {
public:
    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        Drawing& d = c.drawing();
        int exploded = 0;
        for (EntityId id : selectedEntities(c)) {
            // Copied by value, because pieces are added and the entity erased while e is still in
            // use.
            const Entity e = *d.entity(id);
            std::vector<Entity> pieces;
            bool explodable = true;
            if (e.tryAs<InsertGeom>() || e.tryAs<RectangleGeom>())
                pieces = explodeEntity(d, e);
            else if (const auto* p = e.tryAs<PolylineGeom>())
                pieces = polylinePieces(e, *p);
            else if (const auto* g = e.tryAs<DimensionGeom>())
                pieces = dimensionPieces(d, e, *g);
            else
                explodable = false;
            if (!explodable)
                continue;
            for (Entity& p : pieces)
                c.add(std::move(p));
            // The source is erased only after its pieces are in, and only for kinds handled above.
            // Other entities stay selected-but-untouched and are not counted.
            d.erase(id);
            ++exploded;
        }
        c.say(exploded ? fillText(c.text(Str::Exploded), {std::to_string(exploded)})
                       : c.text(Str::NothingExploded));
        c.finish();
    }
};

class JoinCommand : public SelectingCommand {
public:
    bool clearsSelection() const override { return true; }

protected:
    void selected(CommandContext& c) override {
        Cad& cad = c.cad();
        const std::vector<EntityId> chosen = selectedEntities(c);
        std::vector<EntityId> rest = chosen;
        std::vector<EntityId> made;
        // The engine joins a chain grown from the first selected piece; repeat with what is
        // left until no piece joins any more.
        while (rest.size() >= 2) {
            cad.selection().clear();
            for (EntityId id : rest)
                cad.selection().add(id);
            const EntityId joined = cad.cadJoinSelected(kJoinTolerance);
            // When the first remaining piece joins nothing, it is dropped and the rest are
            // retried.
            if (!joined) {
                rest.erase(rest.begin());
                continue;
            }
            made.push_back(joined);
            c.added(joined);
            // The next round works on what the Cad left selected after the join, minus the new
            // polyline.
            rest.clear();
            for (EntityId id : cad.selection().items())
                if (id != joined)
                    rest.push_back(id);
        }
        cad.selection().clear();
        c.selectionChanged();
        if (made.empty()) {
            c.say(c.text(Str::NothingJoined));
        } else {
            // The joined pieces are the chosen entities the joins replaced.
            size_t joined = 0;
            // Each chosen entity that no longer exists was absorbed into a join. For example,
            // three lines chained into one polyline count as 3.
            for (EntityId id : chosen)
                joined += !c.drawing().contains(id);
            c.say(fillText(c.text(Str::Joined), {std::to_string(joined)}));
        }
        c.finish();
    }
};

} // namespace

void registerExplodeJoinCommands(CommandRegistry& r) {
    r.add(cmd::Explode, Str::NameExplode, [] { return std::make_unique<ExplodeCommand>(); }, {"X"});
    r.add(cmd::Join, Str::NameJoin, [] { return std::make_unique<JoinCommand>(); }, {"J"});
}

} // namespace dvp
