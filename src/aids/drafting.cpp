// Break, corner, mirror repair and name texts (see drafting.h).
#include "aids/drafting.h"

#include <cmath>

#include "engine/shape.h"
#include "engine/transform.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "model/layer_table.h"
#include "model/layers.h"

namespace dvp {

namespace {

constexpr double kBreakProbe = 2;   // the break's perpendicular through the point, each way
constexpr double kCornerProbe = 20; // the corner's perpendicular through a pick, each way
constexpr double kOnLine = 1;       // a corner this close to a line lies on it
constexpr double kMinPiece = 1e-6;  // a break at an end point would leave an empty piece

// A line or an open polyline as its vertices; empty for anything else.
std::vector<Point> pathOf(const Cad& cad, EntityId e) {
    std::vector<Point> out;
    const Entity* ent = cad.drawing().entity(e);
    if (!ent)
        return out;
    if (const auto* l = ent->tryAs<LineGeom>()) {
        out = {l->a, l->b};
    } else if (const auto* p = ent->tryAs<PolylineGeom>(); p && !p->closed) {
        for (const Vertex& v : p->vertices)
            out.push_back(v.p);
    }
    return out;
}

// Gives the line or polyline `e` the vertices `pts` (two for a line), keeping everything
// else it has: layer, look, direction, tag and extended data.
void setPath(Cad& cad, EntityId e, const std::vector<Point>& pts) {
    cad.drawing().modify(e, [&](Entity& x) {
        if (auto* l = x.tryAs<LineGeom>()) {
            l->a = pts.front();
            l->b = pts.back();
        } else if (auto* p = x.tryAs<PolylineGeom>()) {
            std::vector<Vertex> vs;
            for (size_t i = 0; i < pts.size(); ++i) {
                // A vertex keeps the bulge of its segment while that segment is whole.
                double bulge = 0;
                for (const Vertex& old : p->vertices)
                    if (old.p == pts[i] && i + 1 < pts.size())
                        for (const Vertex& next : p->vertices)
                            if (next.p == pts[i + 1])
                                bulge = old.bulge;
                vs.push_back({pts[i], bulge});
            }
            p->vertices = std::move(vs);
        }
    });
}

// Plain drawing lines take their layer's look; installation lines keep their own.
void settleLook(Cad& cad, EntityId e) {
    if (!isInstallationLayer(cad.cadLayerName(cad.cadEntityLayerId(e))))
        applyLayerStyle(cad, e);
}

// The segment of the path nearest the point.
size_t nearestSegment(const std::vector<Point>& v, Point p) {
    size_t best = 0;
    double bestDistance = INFINITY;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const double d = distanceToSegment(p, {v[i], v[i + 1]});
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

std::vector<EntityId> breakLine(Cad& cad, EntityId e, Point p) {
    const std::vector<Point> v = pathOf(cad, e);
    if (v.size() < 2)
        return {};
    const size_t k = nearestSegment(v, p);
    const Point s = v[k], t = v[k + 1];
    const double a = roundedAngle(s, t);
    const auto x = lineCrossing(s, t, polarPoint(a - kPi / 2, kBreakProbe, p),
                                polarPoint(a + kPi / 2, kBreakProbe, p));
    // A foot outside the segment (or on one of its ends) would give a piece that doubles back
    // over the line or has no length.
    if (!x || distanceToSegment(*x, {s, t}) > kMinPiece || distance(*x, s) <= kMinPiece ||
        distance(*x, t) <= kMinPiece)
        return {};
    std::vector<Point> first(v.begin(), v.begin() + static_cast<long>(k) + 1);
    first.push_back(*x);
    std::vector<Point> second{*x};
    second.insert(second.end(), v.begin() + static_cast<long>(k) + 1, v.end());
    // Both pieces are copies of the line: its layer, look, tag and extended data stay.
    const EntityId a1 = cad.cadDuplicateEntity(e);
    const EntityId a2 = cad.cadDuplicateEntity(e);
    setPath(cad, a1, first);
    setPath(cad, a2, second);
    settleLook(cad, a1);
    settleLook(cad, a2);
    cad.cadEraseEntity(e);
    cad.cadRedraw();
    return {a1, a2};
}

bool cornerLines(Cad& cad, EntityId l1, Point p1, EntityId l2, Point p2) {
    if (l1 == l2)
        return false;
    struct Side {
        EntityId e;
        Point pick;
        std::vector<Point> v;
        size_t k = 0;
    };
    Side sides[2] = {{l1, p1, pathOf(cad, l1)}, {l2, p2, pathOf(cad, l2)}};
    for (Side& s : sides) {
        if (s.v.size() < 2)
            return false;
        s.k = nearestSegment(s.v, s.pick);
    }
    const auto seg = [](const Side& s) { return Segment{s.v[s.k], s.v[s.k + 1]}; };
    const auto x = lineCrossing(seg(sides[0]).a, seg(sides[0]).b, seg(sides[1]).a, seg(sides[1]).b);
    if (!x) {
        cad.cadUnselectAll();
        return false;
    }
    // Work out both new paths before changing anything.
    std::vector<Point> next[2];
    for (int i = 0; i < 2; ++i) {
        const Side& s = sides[i];
        const Segment g = seg(s);
        if (distanceToSegment(*x, g) <= kOnLine) {
            // Cut at X: the piece on the side of the pick stays.
            std::vector<Point> before(s.v.begin(), s.v.begin() + static_cast<long>(s.k) + 1);
            before.push_back(*x);
            std::vector<Point> after{*x};
            after.insert(after.end(), s.v.begin() + static_cast<long>(s.k) + 1, s.v.end());
            const double a = roundedAngle(g.a, g.b);
            const Point q1 = polarPoint(a - kPi / 2, kCornerProbe, s.pick);
            const Point q2 = polarPoint(a + kPi / 2, kCornerProbe, s.pick);
            if (segmentCrossing(g.a, *x, q1, q2))
                next[i] = before;
            else if (segmentCrossing(*x, g.b, q1, q2))
                next[i] = after;
            else
                return false;
        } else {
            // Extended to X from its far end: the end nearer X moves there.
            const bool lastSegment = s.k + 2 == s.v.size();
            next[i] = s.v;
            if (distance(*x, g.b) <= distance(*x, g.a) && lastSegment)
                next[i].back() = *x;
            else if (distance(*x, g.a) < distance(*x, g.b) && s.k == 0)
                next[i].front() = *x;
            else
                return false; // a middle segment of a polyline does not reach the corner
        }
        // A piece that shrank to a point would leave an empty line.
        if (next[i].size() < 2 || distance(next[i].front(), next[i].back()) <= kMinPiece)
            return false;
    }
    for (int i = 0; i < 2; ++i) {
        setPath(cad, sides[i].e, next[i]);
        settleLook(cad, sides[i].e);
        cad.cadRedraw();
    }
    return true;
}

EntityId addNameText(Cad& cad, const std::string& text, double height) {
    if (cad.cadLayerId(layer::kTexts))
        cad.cadSetCurrentLayerByName(layer::kTexts);
    const StyleId style = useElectricalTextStyle(cad);
    cad.cadUnselectAll();
    const EntityId e = cad.cadAddText(text, 0, 0, height);
    cad.drawing().modify(e, [style](Entity& x) {
        auto& t = x.as<TextGeom>();
        t.widthFactor = 1;
        t.rotation = 0;
        t.style = style;
    });
    cad.cadRedraw();
    cad.cadSelectEntity(e);
    return e;
}

const std::vector<NameText>& roomNames() {
    static const std::vector<NameText> names = {
        {"mnuoturoda", "Oturma Odası", "Oturma Odası", 20},
        {"mnumisafoda", "Misafir Odası", "Misafir Odası", 20},
        {"mnumutfak", "Mutfak", "Mutfak", 20},
        {"mnusalon", "Salon", "Salon", 20},
        {"mnuyatakoda", "Yatak Odası", "Yatak Odası", 20},
        {"mnucocuk", "Çocuk Odası", "Çocuk Odası", 20},
        {"mnubanyo", "Banyo", "Banyo", 15},
        {"mnulavabo", "Lavabo", "Lavabo", 15},
        {"mnutuvalet", "Tuvalet", "WC", 20},
        {"mnugiris", "Giriş", "Giriş", 15},
        {"mnuhol", "Hol", "Hol", 15},
        {"mnuteras", "Teras", "Teras", 20},
        {"mnubalkon", "Balkon", "Balkon", 20},
        {"mnumustemilat", "Müştemilat", "Müştemilat", 20},
    };
    return names;
}

const std::vector<NameText>& floorNames() {
    static const std::vector<NameText> names = {
        {"mnuzemkat", "Zemin Kat ", "Zemin Kat Planı Ö:1/50", 50},
        {"mnunorkat", "Normal Kat", "Normal Kat Planı Ö:1/50", 50},
        {"mnucatkat", "Çatı Kat", "Çatı Kat Planı Ö:1/50", 50},
        {"mnubodkat", "Bodrum Kat", "Bodrum Kat Planı Ö:1/50", 50},
    };
    return names;
}

// ---- Mirror repair ---------------------------------------------------------------------------

MirrorSnapshot takeMirrorSnapshot(const Cad& cad) {
    return takeMirrorSnapshot(cad, cad.selection().items());
}

MirrorSnapshot takeMirrorSnapshot(const Cad& cad, const std::vector<EntityId>& entities) {
    MirrorSnapshot s;
    for (EntityId id : entities) {
        const Entity* e = cad.drawing().entity(id);
        if (!e)
            continue;
        if (const auto* ins = e->tryAs<InsertGeom>())
            s.inserts.push_back({id, ins->position});
        else if (const auto* t = e->tryAs<TextGeom>())
            s.texts.push_back({id, t->rotation, t->position});
    }
    return s;
}

namespace {

// A text mirrored by the engine keeps normal letters but runs along the mirrored direction
// with its top on the wrong side of its baseline. Gives it the place of the mirror image of
// its box, reading normally: turned by half a turn when it would read upside down.
void readNormally(TextGeom& t, const Affine& mirror) {
    // The text before the mirror: the mirror is its own inverse.
    Entity before;
    before.geom = t;
    transformEntity(before, mirror);
    const TextGeom& original = before.as<TextGeom>();
    const auto was = textCorners(original); // bottom left, bottom right, top right, top left
    double m = std::fmod(t.rotation, 2 * kPi);
    if (m < 0)
        m += 2 * kPi;
    const bool upsideDown = m > kPi / 2 && m < 3 * kPi / 2;
    TextGeom next = t;
    Point target;
    if (upsideDown) {
        next.rotation = m + kPi >= 2 * kPi ? m - kPi : m + kPi;
        if (next.halign == 3 || next.halign == 5)
            std::swap(next.position, next.alignPoint);
        target = mirror.apply(was[1]);
    } else {
        next.rotation = m;
        target = mirror.apply(was[3]);
    }
    const Point now = textCorners(next)[0];
    const Vec shift{target.x - now.x, target.y - now.y};
    next.position = next.position + shift;
    next.alignPoint = next.alignPoint + shift;
    t = next;
}

} // namespace

void repairMirror(Cad& cad, const MirrorSnapshot& snapshot, Point a, Point b) {
    const Affine mirror = mirrorAcross(a, b);
    Drawing& d = cad.drawing();
    for (const MirrorSnapshot::Insert& s : snapshot.inserts) {
        const Entity* e = d.entity(s.entity);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        if (!ins)
            continue;
        for (const Attribute& at : ins->attributes)
            d.modifyAttribute(at.handle, [&](Attribute& x) { readNormally(x.text, mirror); });
    }
    for (const MirrorSnapshot::Text& s : snapshot.texts) {
        const Entity* e = d.entity(s.entity);
        if (!e || !e->tryAs<TextGeom>())
            continue;
        d.modify(s.entity, [&](Entity& x) { readNormally(x.as<TextGeom>(), mirror); });
    }
    cad.cadRedraw();
}

} // namespace dvp
