// Exploding entities into simpler ones (see explode.h).
#include "engine/explode.h"

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/transform.h"

namespace dvp {

namespace {

// A full circle therefore becomes 36 chords.
constexpr double kStep = kPi / 18; // 10°: the longest sweep one chord stands for

// Copies only the layer, colour, linetype, weight and linetype scale. The new entity starts with
// an empty handle, tag 0 and no extended data.
Entity lineLike(const Entity& source, Point a, Point b) {
    Entity e;
    e.layer = source.layer;
    e.colour = source.colour;
    e.linetype = source.linetype;
    e.lineWeight = source.lineWeight;
    e.linetypeScale = source.linetypeScale;
    e.geom = LineGeom{a, b};
    return e;
}

// Joins consecutive points with lines, and a closed chain adds the last-to-first segment through
// the modulo. Fewer than two points give nothing, and zero-length segments are skipped. For
// example, four corners closed give four lines, and the same corners open give three.
void chain(const Entity& source, const std::vector<Point>& pts, bool closed,
           std::vector<Entity>& out) {
    const size_t n = pts.size();
    if (n < 2)
        return;
    const size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % n];
        if (!(a == b))
            out.push_back(lineLike(source, a, b));
    }
}

// Points along an arc from its start to its end angle, both included.
std::vector<Point> arcPoints(Point centre, double radius, double start, double end) {
    // The sweep is brought into (0, 2π], so equal start and end angles mean a full turn. For
    // example, a start of 350° and an end of 10° give -340°, then 20°.
    double sweep = end - start;
    while (sweep <= 0)
        sweep += 2 * kPi;
    // The 1e-9 margin keeps an exact multiple of 10° from gaining an extra chord through
    // round-off, and at least one chord is always made. A 90° sweep gives n = 9, which is 10
    // points. The 20° example gives n = 2.
    const int n = std::max(1, static_cast<int>(std::ceil(sweep / kStep - 1e-9)));
    std::vector<Point> pts;
    for (int i = 0; i <= n; ++i)
        pts.push_back(polar(centre, start + sweep * i / n, radius));
    return pts;
}

// The outline of a polyline as points, bulged segments followed along their arc.
std::vector<Point> polylinePoints(const PolylineGeom& g) {
    // An open polyline has n-1 segments. A closed one has n, the last leading back to vertex 0, so
    // the first point appears again at the end. With no vertices the result is empty.
    std::vector<Point> pts;
    const size_t n = g.vertices.size();
    const size_t count = g.closed ? n : (n ? n - 1 : 0);
    if (n)
        pts.push_back(g.vertices[0].p);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& a = g.vertices[i];
        const Vertex& b = g.vertices[(i + 1) % n];
        // arcPoints walks with increasing angle, so for a negative bulge the list is reversed to
        // run from a to b. Only the interior points are kept, because a is already in the list and
        // b is pushed just after.
        if (auto arc = bulgeArc(a.p, b.p, a.bulge)) {
            std::vector<Point> along = arcPoints(arc->centre, arc->radius, arc->start, arc->end);
            if (a.bulge < 0)
                std::reverse(along.begin(), along.end());
            for (size_t k = 1; k + 1 < along.size(); ++k)
                pts.push_back(along[k]);
        }
        pts.push_back(b.p);
    }
    return pts;
}

// Lines of a curve-like entity in its own coordinates; false for other kinds.
bool linesOf(const Entity& e, std::vector<Entity>& out) {
    if (const auto* c = e.tryAs<CircleGeom>()) {
        // The full sweep gives 37 points, the last at the start angle again. Dropping it and
        // chaining closed gives 36 lines.
        std::vector<Point> pts = arcPoints(c->centre, c->radius, 0, 2 * kPi);
        pts.pop_back();
        chain(e, pts, true, out);
    } else if (const auto* a = e.tryAs<ArcGeom>()) {
        chain(e, arcPoints(a->centre, a->radius, a->start, a->end), false, out);
    } else if (const auto* el = e.tryAs<EllipseGeom>()) {
        chain(e, ellipsePoints(*el, 36), false, out);
    } else if (const auto* s = e.tryAs<SplineGeom>()) {
        // Bit 1 of the spline flags makes the chain closed.
        chain(e, splinePoints(*s), (s->flags & 1) != 0, out);
    } else if (const auto* r = e.tryAs<RectangleGeom>()) {
        const auto corners = rectangleCorners(*r);
        chain(e, {corners.begin(), corners.end()}, true, out);
    } else if (const auto* p = e.tryAs<PolylineGeom>()) {
        std::vector<Point> pts = polylinePoints(*p);
        // Without this pop the closing segment would run from the repeated first point to itself.
        if (p->closed && pts.size() > 1)
            pts.pop_back(); // the closing vertex is the first one again
        chain(e, pts, p->closed, out);
    } else {
        // Other kinds add nothing to out.
        return false;
    }
    return true;
}

// Only circles, arcs and ellipses need lines under a scale that is not uniform. Splines,
// rectangles and polylines are carried through xf as entities.
bool isCurve(const Entity& e) {
    return e.tryAs<CircleGeom>() || e.tryAs<ArcGeom>() || e.tryAs<EllipseGeom>();
}

// Does nothing when the block id finds no block. Each definition entity is copied, carried through
// the reference's placement and given the reference's properties where it defers to them.
// Attribute definitions are skipped because the reference's own attributes supply the texts.
void explodeInsert(const Drawing& d, const Entity& ref, const InsertGeom& ins,
                   std::vector<Entity>& out) {
    const Block* blk = d.block(ins.block);
    if (!blk)
        return;
    const Affine xf = Affine::forInsert(ins, blk->base);
    // This id is compared below so that pieces drawn on layer "0" in the definition move to the
    // reference's layer.
    const LayerId zero = d.layerByName("0");
    for (const Entity& child : blk->entities) {
        if (child.tryAs<AttDefGeom>())
            continue;
        std::vector<Entity> pieces;
        // Circles and arcs under an unequal scale are no longer circles: take them as lines.
        if (!xf.isSimilarity() && isCurve(child))
            linesOf(child, pieces);
        else
            pieces.push_back(child);
        // Handles and extended data are cleared, including the handles of a nested reference's
        // attributes, so adding the pieces gives them fresh identities.
        for (Entity& p : pieces) {
            p.handle = {};
            p.xdata.clear();
            if (auto* nested = p.tryAs<InsertGeom>())
                for (Attribute& a : nested->attributes)
                    a.handle = {};
            transformEntity(p, xf);
            if (!p.layer || p.layer == zero)
                p.layer = ref.layer;
            if (p.colour == kColourByBlock)
                p.colour = ref.colour;
            if (p.linetype == "ByBlock")
                p.linetype = ref.linetype;
            if (p.lineWeight == kWeightByBlock)
                p.lineWeight = ref.lineWeight;
            out.push_back(std::move(p));
        }
    }
    // Hidden attributes and empty values make no text. The attribute's text geometry is copied as
    // it is, without xf, and takes the reference's layer or colour only when its own is unset or
    // by block.
    for (const Attribute& a : ins.attributes) {
        if (a.hidden() || a.text.text.empty())
            continue;
        Entity t;
        t.layer = a.layer ? a.layer : ref.layer;
        t.colour = a.colour == kColourByBlock ? ref.colour : a.colour;
        t.geom = a.text;
        out.push_back(std::move(t));
    }
}

} // namespace

// Lists the seven kinds that explodeEntity handles: references, plus the kinds that linesOf turns
// into lines.
bool canExplode(const Entity& e) {
    switch (e.kind()) {
    case EntityKind::Insert:
    case EntityKind::Circle:
    case EntityKind::Arc:
    case EntityKind::Ellipse:
    case EntityKind::Spline:
    case EntityKind::Rectangle:
    case EntityKind::Polyline:
        return true;
    default:
        return false;
    }
}

std::vector<Entity> explodeEntity(const Drawing& d, const Entity& e) {
    std::vector<Entity> out;
    if (const auto* ins = e.tryAs<InsertGeom>())
        explodeInsert(d, e, *ins, out);
    else
        linesOf(e, out);
    return out;
}

// Returns nothing and changes nothing when the id is unknown or the kind cannot be exploded. The
// pieces are built before any change. The adds and the erase of the source all happen while the
// one Transaction object lives. If the pieces list is empty, as when the block is missing, the
// source is still erased.
std::vector<EntityId> explodeInPlace(Drawing& d, EntityId id) {
    const Entity* e = d.entity(id);
    if (!e || !canExplode(*e))
        return {};
    std::vector<Entity> pieces = explodeEntity(d, *e);
    std::vector<EntityId> ids;
    Transaction tr(d, "Patlat");
    for (Entity& p : pieces)
        ids.push_back(d.add(std::move(p)));
    d.erase(id);
    return ids;
}

} // namespace dvp
