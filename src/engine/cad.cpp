// The engine operations of one engine control (see cad.h).
#include "engine/cad.h"

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "engine/transform.h"

namespace dvp {

namespace {

// Open polylines sum n−1 edges and closed ones sum n, with (i+1) % n wrapping the last edge back
// to the first vertex. An edge that bulgeArc turns into an arc adds radius times its swept angle;
// any other edge adds its chord length.
double polylineLength(const PolylineGeom& g) {
    double len = 0;
    const size_t n = g.vertices.size();
    const size_t count = g.closed ? n : (n == 0 ? 0 : n - 1);
    for (size_t i = 0; i < count; ++i) {
        const Vertex& a = g.vertices[i];
        const Vertex& b = g.vertices[(i + 1) % n];
        if (auto arc = bulgeArc(a.p, b.p, a.bulge))
            len += arc->radius * (arc->end - arc->start);
        else
            len += distance(a.p, b.p);
    }
    return len;
}

// Example: the square (0,0),(1,0),(1,1),(0,1) gives cross terms 0+1+1+0 = 2, so the area is 1.
double polylineArea(const PolylineGeom& g) {
    // Shoelace over the chords plus the circular segments of bulged edges; the area of the
    // closed figure, whether or not the polyline is flagged closed.
    const size_t n = g.vertices.size();
    // Two vertices with a bulge can still enclose a region. Their chord terms cancel, because a×b
    // + b×a = 0, so only the segment areas remain.
    if (n < 3 && !(n == 2 && g.vertices[0].bulge != 0))
        return 0;
    double twice = 0, segments = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = g.vertices[i];
        const Vertex& b = g.vertices[(i + 1) % n];
        twice += a.p.x * b.p.y - b.p.x * a.p.y;
        if (auto arc = bulgeArc(a.p, b.p, a.bulge)) {
            // The included angle of a bulged edge is 4·atan(|bulge|). A bulge of 1 gives π, so the
            // segment is a half disc of area r²π/2. A positive bulge adds the segment and a
            // negative bulge subtracts it.
            const double theta = 4 * std::atan(std::abs(a.bulge));
            const double seg = arc->radius * arc->radius * (theta - std::sin(theta)) / 2;
            segments += a.bulge > 0 ? seg : -seg;
        }
    }
    return std::abs(twice / 2 + segments);
}

} // namespace

// Gives the view a default 800 by 600 window size before any other size is set.
Cad::Cad() {
    m_view.setWindowSize(800, 600);
}

// Events are dropped when no sink is attached.
void Cad::emit(const EngineEvent& e) {
    if (m_sink)
        m_sink->onEngineEvent(e);
}

// ---- Entities ---------------------------------------------------------------------------

int Cad::cadEntityType(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? cadTypeCode(ent->kind()) : 0;
}

// The handle is used directly as the entity id. An id the drawing does not contain gives an empty
// id.
EntityId Cad::cadEntityByHandle(uint32_t handle) const {
    return m_dwg.contains(EntityId(handle)) ? EntityId(handle) : EntityId();
}

int32_t Cad::cadEntityTag(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? ent->tag : 0;
}

// Calls modify only when the tag actually changes.
void Cad::cadSetEntityTag(EntityId e, int32_t tag) {
    const Entity* ent = m_dwg.entity(e);
    if (ent && ent->tag != tag)
        m_dwg.modify(e, [tag](Entity& x) { x.tag = tag; });
}

LayerId Cad::cadEntityLayerId(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? ent->layer : LayerId();
}

// An unknown layer id is ignored, leaving the entity's layer as it was.
void Cad::cadSetEntityLayer(EntityId e, LayerId layer) {
    if (m_dwg.layer(layer))
        m_dwg.modify(e, [layer](Entity& x) { x.layer = layer; });
}

// The selection and the picked entity are cleared only when the erase succeeds, so neither keeps
// an id that has been erased.
void Cad::cadEraseEntity(EntityId e) {
    if (m_dwg.erase(e)) {
        m_sel.remove(e);
        if (m_picked == e)
            m_picked = {};
    }
}

void Cad::cadEraseAll() {
    // Every erasure in the loop runs while this named transaction object is in scope.
    Transaction t(m_dwg, "Hepsini Sil");
    for (EntityId id : m_dwg.entityIds())
        m_dwg.erase(id);
    m_sel.clear();
    m_picked = {};
}

EntityId Cad::cadDuplicateEntity(EntityId e) {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    Entity copy = *ent;
    // The copy's handle and its attribute handles are reset, so the duplicate does not carry the
    // source's handles.
    copy.handle = {};
    if (auto* ins = copy.tryAs<InsertGeom>())
        for (Attribute& a : ins->attributes)
            a.handle = {};
    const EntityId id = m_dwg.add(std::move(copy));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

void Cad::cadMoveEntity(EntityId e, double dx, double dy) {
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, Affine::translation({dx, dy})); });
}

// The transform moves the centre to the origin, rotates, then moves back, so the rotation pivots
// around c rather than around the origin.
void Cad::cadRotateEntity(EntityId e, Point c, double angle) {
    const Affine xf = Affine::translation({-c.x, -c.y})
                          .then(Affine::rotation(angle))
                          .then(Affine::translation({c.x, c.y}));
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, xf); });
}

// Zero and negative factors are ignored. Example: with base (1,1) and factor 2, the point (2,1)
// goes to (1,0), then (2,0), then (3,1).
void Cad::cadScaleEntity(EntityId e, Point base, double factor) {
    if (factor <= 0)
        return;
    const Affine xf = Affine::translation({-base.x, -base.y})
                          .then(Affine::scaling(factor, factor))
                          .then(Affine::translation({base.x, base.y}));
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, xf); });
}

void Cad::cadMirrorEntity(EntityId e, Point a, Point b) {
    // Two equal points define no mirror line, so the call does nothing.
    if (a == b)
        return;
    const Affine xf = mirrorAcross(a, b);
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, xf); });
}

// ---- Geometry ---------------------------------------------------------------------------

namespace {
Entity makeEntity(Geometry g) {
    Entity e;
    e.geom = std::move(g);
    return e;
}
} // namespace

// Like each cadAdd method, this emits EntityAdded for the new id. The move, rotate, scale and
// mirror methods emit no event.
EntityId Cad::cadAddLine(double x1, double y1, double x2, double y2) {
    const EntityId id = m_dwg.add(makeEntity(LineGeom{{x1, y1}, {x2, y2}}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddCircle(double x, double y, double r) {
    const EntityId id = m_dwg.add(makeEntity(CircleGeom{{x, y}, r}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddArc(double x, double y, double r, double a0, double a1) {
    const EntityId id = m_dwg.add(makeEntity(ArcGeom{{x, y}, r, a0, a1}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddText(const std::string& text, double x, double y, double height,
                         double rotation, int alignment) {
    TextGeom t;
    t.position = t.alignPoint = {x, y};
    t.height = height;
    t.rotation = rotation;
    // Alignment is limited to 0..5, so 9 becomes 5 and −1 becomes 0.
    t.halign = std::clamp(alignment, 0, 5);
    t.style = m_dwg.currentTextStyle();
    t.text = text;
    // The width factor comes from the current text style when that style is found and its factor
    // is positive; otherwise 1 is used. A style that is not found leaves TextGeom's default.
    if (const TextStyle* st = m_dwg.textStyle(t.style))
        t.widthFactor = st->widthFactor > 0 ? st->widthFactor : 1;
    const EntityId id = m_dwg.add(makeEntity(std::move(t)));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddMText(const std::string& text, double x, double y, double height,
                          double width) {
    MTextGeom m;
    m.position = {x, y};
    m.height = height;
    m.width = width;
    m.style = m_dwg.currentTextStyle();
    m.text = text;
    const EntityId id = m_dwg.add(makeEntity(std::move(m)));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddRectangle(Point centre, double width, double height, double rotation) {
    const EntityId id = m_dwg.add(makeEntity(RectangleGeom{centre, width, height, rotation}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddPoint(double x, double y) {
    const EntityId id = m_dwg.add(makeEntity(PointGeom{{x, y}}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

// Builds from the vertices gathered in m_vertices. With none gathered it returns an empty id and
// emits no event.
EntityId Cad::cadAddPolyline(bool closed) {
    if (m_vertices.empty())
        return {};
    PolylineGeom g;
    g.vertices = m_vertices;
    g.closed = closed;
    const EntityId id = m_dwg.add(makeEntity(std::move(g)));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

int Cad::cadVertexCount(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return 0;
    if (const auto* p = ent->tryAs<PolylineGeom>())
        return static_cast<int>(p->vertices.size());
    // A line counts as two vertices, its endpoints a and b. Every other kind reports 0.
    if (ent->tryAs<LineGeom>())
        return 2;
    return 0;
}

Point Cad::cadGetVertex(EntityId e, int i) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* p = ent->tryAs<PolylineGeom>()) {
        if (i >= 0 && i < static_cast<int>(p->vertices.size()))
            return p->vertices[i].p;
    } else if (const auto* l = ent->tryAs<LineGeom>()) {
        // Any index other than 0 returns the end point, so i = 5 on a line gives b.
        return i == 0 ? l->a : l->b;
    }
    return {};
}

Point Cad::cadLineStart(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* l = ent->tryAs<LineGeom>())
        return l->a;
    if (const auto* p = ent->tryAs<PolylineGeom>(); p && !p->vertices.empty())
        return p->vertices.front().p;
    // For an arc, the start is the point at the start angle on the arc's radius.
    if (const auto* a = ent->tryAs<ArcGeom>())
        return polar(a->centre, a->start, a->radius);
    return {};
}

Point Cad::cadLineEnd(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* l = ent->tryAs<LineGeom>())
        return l->b;
    if (const auto* p = ent->tryAs<PolylineGeom>(); p && !p->vertices.empty())
        return p->vertices.back().p;
    if (const auto* a = ent->tryAs<ArcGeom>())
        return polar(a->centre, a->end, a->radius);
    return {};
}

// Only lines and non-empty polylines are changed; arcs and other kinds are left as they were.
void Cad::cadSetLineStart(EntityId e, Point pt) {
    m_dwg.modify(e, [&](Entity& x) {
        if (auto* l = x.tryAs<LineGeom>())
            l->a = pt;
        else if (auto* p = x.tryAs<PolylineGeom>(); p && !p->vertices.empty())
            p->vertices.front().p = pt;
    });
}

void Cad::cadSetLineEnd(EntityId e, Point pt) {
    m_dwg.modify(e, [&](Entity& x) {
        if (auto* l = x.tryAs<LineGeom>())
            l->b = pt;
        else if (auto* p = x.tryAs<PolylineGeom>(); p && !p->vertices.empty())
            p->vertices.back().p = pt;
    });
}

double Cad::cadPolylineLength(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return 0;
    if (const auto* p = ent->tryAs<PolylineGeom>())
        return polylineLength(*p);
    if (const auto* l = ent->tryAs<LineGeom>())
        return distance(l->a, l->b);
    return 0;
}

double Cad::cadPolylineArea(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return 0;
    if (const auto* p = ent->tryAs<PolylineGeom>())
        return polylineArea(*p);
    // A rectangle's area is width times height, whatever its rotation.
    if (const auto* r = ent->tryAs<RectangleGeom>())
        return r->width * r->height;
    if (const auto* c = ent->tryAs<CircleGeom>())
        return kPi * c->radius * c->radius;
    return 0;
}

bool Cad::cadPolylineClosed(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    const auto* p = ent ? ent->tryAs<PolylineGeom>() : nullptr;
    return p && p->closed;
}

void Cad::cadSetPolylineClosed(EntityId e, bool closed) {
    m_dwg.modify(e, [&](Entity& x) {
        if (auto* p = x.tryAs<PolylineGeom>())
            p->closed = closed;
    });
}

// Plain text entities also answer, through their text field.
std::string Cad::cadMTextString(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* m = ent->tryAs<MTextGeom>())
        return m->text;
    if (const auto* t = ent->tryAs<TextGeom>())
        return t->text;
    return {};
}

void Cad::cadSetMTextString(EntityId e, const std::string& text) {
    m_dwg.modify(e, [&](Entity& x) {
        if (auto* m = x.tryAs<MTextGeom>())
            m->text = text;
        else if (auto* t = x.tryAs<TextGeom>())
            t->text = text;
    });
}

// A style id unknown to the drawing is ignored. Otherwise MText, text and attribute definitions
// each take the new style.
void Cad::cadSetEntityTextStyle(EntityId e, StyleId style) {
    if (!m_dwg.textStyle(style))
        return;
    m_dwg.modify(e, [&](Entity& x) {
        if (auto* m = x.tryAs<MTextGeom>())
            m->style = style;
        else if (auto* t = x.tryAs<TextGeom>())
            t->style = style;
        else if (auto* a = x.tryAs<AttDefGeom>())
            a->text.style = style;
    });
}

} // namespace dvp
