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

double polylineArea(const PolylineGeom& g) {
    // Shoelace over the chords plus the circular segments of bulged edges; the area of the
    // closed figure, whether or not the polyline is flagged closed.
    const size_t n = g.vertices.size();
    if (n < 3 && !(n == 2 && g.vertices[0].bulge != 0))
        return 0;
    double twice = 0, segments = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& a = g.vertices[i];
        const Vertex& b = g.vertices[(i + 1) % n];
        twice += a.p.x * b.p.y - b.p.x * a.p.y;
        if (auto arc = bulgeArc(a.p, b.p, a.bulge)) {
            const double theta = 4 * std::atan(std::abs(a.bulge));
            const double seg = arc->radius * arc->radius * (theta - std::sin(theta)) / 2;
            segments += a.bulge > 0 ? seg : -seg;
        }
    }
    return std::abs(twice / 2 + segments);
}

}  // namespace

Cad::Cad() { m_view.setWindowSize(800, 600); }

void Cad::emit(const EngineEvent& e) {
    if (m_sink)
        m_sink->onEngineEvent(e);
}

// ---- Entities ---------------------------------------------------------------------------

int Cad::cadEntityType(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? cadTypeCode(ent->kind()) : 0;
}

EntityId Cad::cadEntityByHandle(uint32_t handle) const {
    return m_dwg.contains(EntityId(handle)) ? EntityId(handle) : EntityId();
}

int32_t Cad::cadEntityTag(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? ent->tag : 0;
}

void Cad::cadSetEntityTag(EntityId e, int32_t tag) {
    const Entity* ent = m_dwg.entity(e);
    if (ent && ent->tag != tag)
        m_dwg.modify(e, [tag](Entity& x) { x.tag = tag; });
}

LayerId Cad::cadEntityLayerId(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    return ent ? ent->layer : LayerId();
}

void Cad::cadSetEntityLayer(EntityId e, LayerId layer) {
    if (m_dwg.layer(layer))
        m_dwg.modify(e, [layer](Entity& x) { x.layer = layer; });
}

void Cad::cadEraseEntity(EntityId e) {
    if (m_dwg.erase(e)) {
        m_sel.remove(e);
        if (m_picked == e)
            m_picked = {};
    }
}

void Cad::cadEraseAll() {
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

void Cad::cadRotateEntity(EntityId e, Point c, double angle) {
    const Affine xf = Affine::translation({-c.x, -c.y})
                          .then(Affine::rotation(angle))
                          .then(Affine::translation({c.x, c.y}));
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, xf); });
}

void Cad::cadScaleEntity(EntityId e, Point base, double factor) {
    if (factor <= 0)
        return;
    const Affine xf = Affine::translation({-base.x, -base.y})
                          .then(Affine::scaling(factor, factor))
                          .then(Affine::translation({base.x, base.y}));
    m_dwg.modify(e, [&](Entity& x) { transformEntity(x, xf); });
}

void Cad::cadMirrorEntity(EntityId e, Point a, Point b) {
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
}  // namespace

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
    t.halign = std::clamp(alignment, 0, 5);
    t.style = m_dwg.currentTextStyle();
    t.text = text;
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
    const EntityId id =
        m_dwg.add(makeEntity(RectangleGeom{centre, width, height, rotation}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

EntityId Cad::cadAddPoint(double x, double y) {
    const EntityId id = m_dwg.add(makeEntity(PointGeom{{x, y}}));
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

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

EntityId Cad::cadJoinSelected(double tol) {
    // Chains the selected open lines and polylines end to end, starting from the first
    // selected one and growing at both ends; the joined pieces are replaced by one polyline.
    std::vector<std::pair<EntityId, std::vector<Vertex>>> pieces;
    for (EntityId id : m_sel.items()) {
        const Entity* e = m_dwg.entity(id);
        if (!e)
            continue;
        if (const auto* l = e->tryAs<LineGeom>())
            pieces.push_back({id, {{l->a, 0}, {l->b, 0}}});
        else if (const auto* p = e->tryAs<PolylineGeom>(); p && !p->closed && p->vertices.size() >= 2)
            pieces.push_back({id, p->vertices});
    }
    if (pieces.size() < 2)
        return {};
    auto reversed = [](std::vector<Vertex> v) {
        std::reverse(v.begin(), v.end());
        // Bulges belong to the segment starting at a vertex: shift and negate them.
        for (size_t i = 0; i + 1 < v.size(); ++i)
            v[i].bulge = -v[i + 1].bulge;
        v.back().bulge = 0;
        return v;
    };
    std::vector<Vertex> chain = pieces[0].second;
    std::vector<EntityId> used{pieces[0].first};
    std::vector<bool> taken(pieces.size(), false);
    taken[0] = true;
    bool grew = true;
    while (grew) {
        grew = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (taken[i])
                continue;
            const auto& v = pieces[i].second;
            std::vector<Vertex> add;
            bool atEnd = true;
            if (distance(chain.back().p, v.front().p) <= tol) {
                add = v;
            } else if (distance(chain.back().p, v.back().p) <= tol) {
                add = reversed(v);
            } else if (distance(chain.front().p, v.back().p) <= tol) {
                add = v;
                atEnd = false;
            } else if (distance(chain.front().p, v.front().p) <= tol) {
                add = reversed(v);
                atEnd = false;
            } else {
                continue;
            }
            if (atEnd) {
                chain.back().bulge = add.front().bulge;
                chain.insert(chain.end(), add.begin() + 1, add.end());
            } else {
                add.back().bulge = 0;
                add.pop_back();
                chain.insert(chain.begin(), add.begin(), add.end());
            }
            taken[i] = true;
            used.push_back(pieces[i].first);
            grew = true;
        }
    }
    if (used.size() < 2)
        return {};
    const Entity first = *m_dwg.entity(used[0]);
    Transaction t(m_dwg, "Birleştir");
    for (EntityId id : used) {
        m_dwg.erase(id);
        m_sel.remove(id);
    }
    Entity joined = first;
    joined.handle = {};
    PolylineGeom g;
    g.vertices = std::move(chain);
    g.closed = false;
    joined.geom = std::move(g);
    const EntityId id = m_dwg.add(std::move(joined));
    m_sel.add(id);
    return id;
}

bool Cad::cadTrimAt(EntityId target, EntityId cutter, Point pick) {
    const Entity* te = m_dwg.entity(target);
    const Entity* ce = m_dwg.entity(cutter);
    if (!te || !ce)
        return false;
    std::vector<Vertex> verts;
    if (const auto* l = te->tryAs<LineGeom>())
        verts = {{l->a, 0}, {l->b, 0}};
    else if (const auto* p = te->tryAs<PolylineGeom>(); p && !p->closed)
        verts = p->vertices;
    else
        return false;
    Primitives cut;
    collectPrimitives(m_dwg, *ce, cut);
    // Crossings along the target as (distance along the path, point, segment index).
    struct Hit {
        double at;
        Point p;
        size_t seg;
    };
    std::vector<Hit> hits;
    double run = 0;
    for (size_t i = 0; i + 1 < verts.size(); ++i) {
        const Segment s{verts[i].p, verts[i + 1].p};
        for (const Segment& c : cut.segments)
            if (auto x = intersectSegments(s, c))
                hits.push_back({run + distance(s.a, *x), *x, i});
        for (const Arc& a : cut.arcs) {
            const Vec d = s.b - s.a;
            const Vec f = s.a - a.centre;
            const double A = d.dot(d), B = 2 * f.dot(d), C = f.dot(f) - a.radius * a.radius;
            const double disc = B * B - 4 * A * C;
            if (A <= 0 || disc < 0)
                continue;
            for (double t : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)}) {
                if (t < 0 || t > 1)
                    continue;
                const Point x = s.a + d * t;
                if (a.containsAngle(angleOf(a.centre, x)))
                    hits.push_back({run + distance(s.a, x), x, i});
            }
        }
        run += s.length();
    }
    if (hits.empty())
        return false;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    // Where along the path is the pick?
    double pickAt = 0, best = 1e300;
    run = 0;
    for (size_t i = 0; i + 1 < verts.size(); ++i) {
        const Segment s{verts[i].p, verts[i + 1].p};
        const Vec d = s.b - s.a;
        const double len2 = d.dot(d);
        const double t = len2 > 0 ? std::clamp((pick - s.a).dot(d) / len2, 0.0, 1.0) : 0;
        const double dist = distance(pick, s.a + d * t);
        if (dist < best) {
            best = dist;
            pickAt = run + t * std::sqrt(len2);
        }
        run += std::sqrt(len2);
    }
    const double total = run;
    // The removed interval is bounded by the crossings around the pick.
    double lo = 0, hi = total;
    for (const Hit& h : hits) {
        if (h.at <= pickAt)
            lo = std::max(lo, h.at);
        else
            hi = std::min(hi, h.at);
    }
    auto pointAt = [&](double at) {
        double r = 0;
        for (size_t i = 0; i + 1 < verts.size(); ++i) {
            const double len = distance(verts[i].p, verts[i + 1].p);
            if (at <= r + len || i + 2 == verts.size()) {
                const double t = len > 0 ? std::clamp((at - r) / len, 0.0, 1.0) : 0;
                return std::make_pair(verts[i].p + (verts[i + 1].p - verts[i].p) * t, i);
            }
            r += len;
        }
        return std::make_pair(verts.back().p, verts.size() - 1);
    };
    auto piece = [&](double from, double to) {
        std::vector<Vertex> out;
        auto [pa, ia] = pointAt(from);
        auto [pb, ib] = pointAt(to);
        out.push_back({pa, 0});
        for (size_t i = ia + 1; i <= ib && i < verts.size(); ++i)
            out.push_back({verts[i].p, 0});
        if (out.back().p != pb)
            out.push_back({pb, 0});
        return out;
    };
    const bool keepHead = lo > 1e-9;
    const bool keepTail = hi < total - 1e-9;
    if (!keepHead && !keepTail)
        return false;
    const bool isLine = te->kind() == EntityKind::Line;
    auto setPath = [&](Entity& e, const std::vector<Vertex>& path) {
        if (isLine && path.size() == 2)
            e.geom = LineGeom{path.front().p, path.back().p};
        else
            e.geom = PolylineGeom{path, false, 0};
    };
    Transaction t(m_dwg, "Kırp");
    if (keepHead && keepTail) {
        Entity tail = *te;
        tail.handle = {};
        setPath(tail, piece(hi, total));
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(0, lo)); });
        m_dwg.add(std::move(tail));
    } else if (keepHead) {
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(0, lo)); });
    } else {
        m_dwg.modify(target, [&](Entity& e) { setPath(e, piece(hi, total)); });
    }
    return true;
}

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

std::optional<std::pair<Point, int>> Cad::CadPlineGetNearPoint(EntityId e, Point p) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return std::nullopt;
    std::vector<Point> pts;
    bool closed = false;
    if (const auto* l = ent->tryAs<LineGeom>()) {
        pts = {l->a, l->b};
    } else if (const auto* pl = ent->tryAs<PolylineGeom>()) {
        for (const Vertex& v : pl->vertices)
            pts.push_back(v.p);
        closed = pl->closed;
    } else {
        return std::nullopt;
    }
    if (pts.empty())
        return std::nullopt;
    if (pts.size() == 1)
        return std::make_pair(pts[0], 0);
    std::optional<std::pair<Point, int>> best;
    double bestDist = 1e300;
    const size_t count = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < count; ++i) {
        const Point a = pts[i], b = pts[(i + 1) % pts.size()];
        const Vec d = b - a;
        const double len2 = d.dot(d);
        const double t = len2 > 0 ? std::clamp((p - a).dot(d) / len2, 0.0, 1.0) : 0;
        const Point q = a + d * t;
        const double dist = distance(p, q);
        if (dist < bestDist) {
            bestDist = dist;
            best = std::make_pair(q, static_cast<int>(i));
        }
    }
    return best;
}

// ---- Blocks -------------------------------------------------------------------------------

BlockId Cad::cadBlockById(uint32_t handle) const {
    return m_dwg.block(BlockId(handle)) ? BlockId(handle) : BlockId();
}

BlockId Cad::cadBlockId(EntityId insert) const {
    const Entity* e = m_dwg.entity(insert);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins ? ins->block : BlockId();
}

std::string Cad::cadBlockName(BlockId b) const {
    const Block* blk = m_dwg.block(b);
    return blk ? blk->name : std::string();
}

bool Cad::cadSetBlockName(BlockId b, const std::string& name) {
    if (name.empty())
        return false;
    const BlockId other = m_dwg.blockByName(name);
    if (other && other != b)
        return false;
    return m_dwg.modifyBlock(b, [&](Block& blk) { blk.name = name; });
}

BlockId Cad::cadFirstBlock() const {
    const auto& bs = m_dwg.blocks();
    return bs.empty() ? BlockId() : bs.front().handle;
}

BlockId Cad::cadNextBlock(BlockId b) const {
    const auto& bs = m_dwg.blocks();
    for (size_t i = 0; i + 1 < bs.size(); ++i)
        if (bs[i].handle == b)
            return bs[i + 1].handle;
    return {};
}

EntityId Cad::cadBlockFirstEntity(BlockId b) const {
    const Block* blk = m_dwg.block(b);
    return blk && !blk->entities.empty() ? blk->entities.front().handle : EntityId();
}

EntityId Cad::cadBlockNextEntity(BlockId b, EntityId e) const {
    const Block* blk = m_dwg.block(b);
    if (!blk)
        return {};
    for (size_t i = 0; i + 1 < blk->entities.size(); ++i)
        if (blk->entities[i].handle == e)
            return blk->entities[i + 1].handle;
    return {};
}

const Entity* Cad::blockEntity(BlockId b, EntityId e) const {
    const Block* blk = m_dwg.block(b);
    if (!blk)
        return nullptr;
    for (const Entity& x : blk->entities)
        if (x.handle == e)
            return &x;
    return nullptr;
}

BlockId Cad::cadImportBlock(const Drawing& source, BlockId block) {
    Transfer t(source, m_dwg);
    return t.block(block);
}

bool Cad::cadLoadBlocks(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya okuyucu yok.";
        return false;
    }
    Drawing lib;
    if (!m_io->load(lib, path, m_lastError))
        return false;
    Transaction tr(m_dwg, "Blokları Yükle");
    Transfer t(lib, m_dwg);
    for (const Block& b : lib.blocks())
        if (!b.name.empty() && b.name[0] != '*')
            t.block(b.handle);
    return true;
}

EntityId Cad::cadInsertBlock(std::string_view name, double x, double y, double scale,
                             double angle) {
    return cadInsertBlockId(m_dwg.blockByName(name), x, y, scale, angle);
}

EntityId Cad::cadInsertBlockId(BlockId block, double x, double y, double scale, double angle) {
    const Block* b = m_dwg.block(block);
    if (!b)
        return {};
    InsertGeom ins;
    ins.block = block;
    ins.position = {x, y};
    ins.xScale = ins.yScale = ins.zScale = scale;
    ins.rotation = angle;
    const Affine xf = Affine::forInsert(ins, b->base);
    const double rot = angle;
    for (const Entity& child : b->entities) {
        const auto* def = child.tryAs<AttDefGeom>();
        if (!def || (def->flags & AttributeFlags::Constant))
            continue;
        Attribute a;
        a.tag = def->tag;
        a.flags = def->flags;
        a.colour = child.colour;
        a.text = def->text;
        a.text.position = xf.apply(def->text.position);
        a.text.alignPoint = xf.apply(def->text.alignPoint);
        a.text.height = def->text.height * std::abs(scale);
        a.text.rotation = def->text.rotation + rot;
        ins.attributes.push_back(std::move(a));
    }
    Entity e;
    e.geom = std::move(ins);
    const EntityId id = m_dwg.add(std::move(e));
    // Attributes take the reference's layer unless their definition is on another one.
    emit({.type = EventType::EntityAdded, .entity = id});
    return id;
}

Point Cad::cadInsertPoint(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return {};
    if (const auto* ins = ent->tryAs<InsertGeom>())
        return ins->position;
    if (const auto* t = ent->tryAs<TextGeom>())
        return t->position;
    if (const auto* m = ent->tryAs<MTextGeom>())
        return m->position;
    if (const auto* c = ent->tryAs<CircleGeom>())
        return c->centre;
    if (const auto* p = ent->tryAs<PointGeom>())
        return p->p;
    return {};
}

void Cad::cadSetInsertPoint(EntityId e, Point p) {
    const Point old = cadInsertPoint(e);
    if (m_dwg.entity(e))
        cadMoveEntity(e, p.x - old.x, p.y - old.y);
}

double Cad::cadInsertAngle(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return 0;
    if (const auto* ins = ent->tryAs<InsertGeom>())
        return ins->rotation;
    if (const auto* t = ent->tryAs<TextGeom>())
        return t->rotation;
    return 0;
}

void Cad::cadSetInsertAngle(EntityId e, double angle) {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return;
    if (const auto* ins = ent->tryAs<InsertGeom>())
        cadRotateEntity(e, ins->position, angle - ins->rotation);
    else if (const auto* t = ent->tryAs<TextGeom>())
        cadRotateEntity(e, t->position, angle - t->rotation);
}

EntityId Cad::cadFirstAttrib(EntityId insert) const {
    const Entity* e = m_dwg.entity(insert);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins && !ins->attributes.empty() ? ins->attributes.front().handle : EntityId();
}

EntityId Cad::cadNextAttrib(EntityId attrib) const {
    const EntityId owner = m_dwg.attributeOwner(attrib);
    const Entity* e = m_dwg.entity(owner);
    if (!e)
        return {};
    const auto& attrs = e->as<InsertGeom>().attributes;
    for (size_t i = 0; i + 1 < attrs.size(); ++i)
        if (attrs[i].handle == attrib)
            return attrs[i + 1].handle;
    return {};
}

std::string Cad::cadAttribTag(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->tag : std::string();
}

std::string Cad::cadAttribValue(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->text.text : std::string();
}

void Cad::cadSetAttribValue(EntityId a, const std::string& value) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.text.text = value; });
}

void Cad::cadSetAttribTag(EntityId a, const std::string& tag) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.tag = tag; });
}

bool Cad::cadAttribHidden(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at && at->hidden();
}

void Cad::cadSetAttribHidden(EntityId a, bool hidden) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) {
        at.flags = hidden ? (at.flags | AttributeFlags::Hidden) : (at.flags & ~AttributeFlags::Hidden);
    });
}

Point Cad::cadAttribPoint(EntityId a) const {
    const Attribute* at = m_dwg.attribute(a);
    return at ? at->text.position : Point{};
}

void Cad::cadSetAttribPoint(EntityId a, Point p) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) {
        const Vec d = p - at.text.position;
        at.text.position = p;
        at.text.alignPoint = at.text.alignPoint + d;
    });
}

void Cad::cadSetAttribAngle(EntityId a, double angle) {
    m_dwg.modifyAttribute(a, [&](Attribute& at) { at.text.rotation = angle; });
}

// ---- Selection ------------------------------------------------------------------------------

EntityId Cad::cadFirstSelected() {
    m_selCursor = 0;
    return m_sel.at(0);
}

EntityId Cad::cadNextSelected() { return m_sel.at(++m_selCursor); }

void Cad::cadSelectEntity(EntityId e, bool select) {
    const bool changed = select ? (m_dwg.contains(e) && m_sel.add(e)) : m_sel.remove(e);
    if (changed)
        emit({EventType::SelectionChanged});
}

void Cad::cadUnselectAll() {
    if (m_sel.empty())
        return;
    m_sel.clear();
    emit({EventType::SelectionChanged});
}

size_t Cad::cadSelectByPolygon() {
    std::vector<Point> poly;
    for (const Vertex& v : m_vertices)
        poly.push_back(v.p);
    // A closed ring given with its first vertex repeated is the same polygon.
    if (poly.size() > 3 && poly.front() == poly.back())
        poly.pop_back();
    size_t added = 0;
    for (EntityId id : queryPolygon(m_dwg, poly))
        added += m_sel.add(id);
    if (added)
        emit({EventType::SelectionChanged});
    return added;
}

size_t Cad::cadSelectByPolygon2(bool insideOnly) {
    std::vector<Point> poly;
    for (const Vertex& v : m_vertices)
        poly.push_back(v.p);
    if (poly.size() > 3 && poly.front() == poly.back())
        poly.pop_back();
    QueryOptions opt;
    opt.mode = insideOnly ? SelectMode::Window : SelectMode::Crossing;
    size_t added = 0;
    for (EntityId id : queryPolygon(m_dwg, poly, opt))
        added += m_sel.add(id);
    if (added)
        emit({EventType::SelectionChanged});
    return added;
}

std::vector<EntityId> Cad::CadGetEntitiesByRect(int left, int top, int right, int bottom) const {
    Box b;
    b.add(m_view.screenToWorld({static_cast<double>(left), static_cast<double>(top)}));
    b.add(m_view.screenToWorld({static_cast<double>(right), static_cast<double>(bottom)}));
    return queryRect(m_dwg, b);
}

// ---- Layers and styles ------------------------------------------------------------------------

LayerId Cad::cadAddLayer(const std::string& name, int colour, const std::string& linetype,
                         int lineWeight) {
    if (m_dwg.layerByName(name))
        return {};
    Layer l;
    l.name = name;
    l.colour = colour;
    l.linetype = linetype.empty() ? kContinuous : linetype;
    l.lineWeight = lineWeight;
    return m_dwg.addLayer(std::move(l));
}

LayerId Cad::cadLayerById(uint32_t handle) const {
    return m_dwg.layer(LayerId(handle)) ? LayerId(handle) : LayerId();
}

std::string Cad::cadLayerName(LayerId layer) const {
    const Layer* l = m_dwg.layer(layer);
    return l ? l->name : std::string();
}

bool Cad::cadSetCurrentLayerByName(std::string_view name) {
    const LayerId id = m_dwg.layerByName(name);
    if (!id)
        return false;
    m_dwg.setCurrentLayer(id);
    return true;
}

StyleId Cad::cadAddTextStyle(const std::string& name, const std::string& font, double height) {
    if (StyleId existing = m_dwg.textStyleByName(name))
        return existing;
    TextStyle st;
    st.name = name;
    st.font = font;
    st.height = height;
    return m_dwg.addTextStyle(std::move(st));
}

void Cad::cadSetTextStyleFont(StyleId style, const std::string& font) {
    m_dwg.modifyTextStyle(style, [&](TextStyle& s) { s.font = font; });
}

void Cad::cadSetTextStyleHeight(StyleId style, double height) {
    m_dwg.modifyTextStyle(style, [&](TextStyle& s) { s.height = height; });
}

// ---- Files ------------------------------------------------------------------------------------

bool Cad::cadLoadFile(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya okuyucu yok.";
        return false;
    }
    // Load into a fresh drawing first, so that a failed load leaves the current one intact.
    Drawing fresh;
    if (!m_io->load(fresh, path, m_lastError))
        return false;
    m_dwg.takeContents(fresh);
    m_dwg.history().clear();
    m_dwg.setModified(false);
    m_sel.clear();
    m_picked = {};
    m_fileName = path;
    return true;
}

bool Cad::cadSaveFile(const std::string& path) {
    if (!m_io) {
        m_lastError = "Dosya yazıcı yok.";
        return false;
    }
    if (!m_io->save(m_dwg, path, m_lastError))
        return false;
    m_dwg.setModified(false);
    return true;
}

void Cad::cadNewDrawing() {
    m_dwg.clear();
    m_sel.clear();
    m_picked = {};
    m_fileName.clear();
    emit({EventType::Repaint});
}

// ---- View ---------------------------------------------------------------------------------------

void Cad::cadSetViewRect(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    m_viewOrigin = {static_cast<double>(left), static_cast<double>(top)};
    m_view.setWindowSize(width, height);
}

void Cad::cadZoomExtents() {
    m_view.zoomToBox(m_dwg.extents());
    emit({EventType::Repaint});
}

bool Cad::cadRunCommand(std::string_view command) {
    return m_host && m_host->runCommand(*this, command);
}

void Cad::cadCancelCommand() {
    if (m_host)
        m_host->cancelCommand(*this);
}

void Cad::cadSetPrompt(std::string_view text) {
    if (m_host)
        m_host->typeText(*this, text);
}

void Cad::cadSetParam(const std::string& name, int value) {
    m_params[name] = value;
    if (name == "crosshair")
        m_settings.crosshair = value != 0;
    else if (name == "grips")
        m_settings.grips = value != 0;
}

std::string Cad::uiString(int id) const {
    auto it = m_uiStrings.find(id);
    return it == m_uiStrings.end() ? std::string() : it->second;
}

void Cad::cadRegisterImageReader(const std::string& ext, const std::string& reader,
                                 const std::string& library, int) {
    m_imageReaders[turkishLower(ext)] = library + ":" + reader;
}

bool Cad::hasImageReader(const std::string& ext) const {
    return m_imageReaders.count(turkishLower(ext)) > 0;
}

// ---- Extended data --------------------------------------------------------------------------------

bool Cad::CadEntityPutExData(EntityId e, const std::string& bytes) {
    return m_dwg.modify(e, [&](Entity& x) {
        XData* own = nullptr;
        for (XData& xd : x.xdata)
            if (xd.application == kAppId)
                own = &xd;
        if (!own) {
            x.xdata.push_back({kAppId, {}});
            own = &x.xdata.back();
        }
        // The binary record is the item with code 1004; other program items stay.
        std::erase_if(own->items, [](const XDataItem& it) { return it.code == 1004; });
        XDataItem item;
        item.code = 1004;
        item.text = bytes;
        own->items.insert(own->items.begin(), item);
    });
}

std::optional<std::string> Cad::CadEntityGetExData(EntityId e) const {
    const Entity* ent = m_dwg.entity(e);
    if (!ent)
        return std::nullopt;
    for (const XData& xd : ent->xdata)
        if (xd.application == kAppId)
            for (const XDataItem& it : xd.items)
                if (it.code == 1004)
                    return it.text;
    return std::nullopt;
}

// ---- Clipboard ------------------------------------------------------------------------------------

void Cad::copySelection(Clipboard& clip) const {
    clip.clear();
    Drawing::BulkLoad bulk(*clip.content);
    Transfer t(m_dwg, *clip.content);
    for (EntityId id : m_sel.items())
        if (const Entity* e = m_dwg.entity(id))
            clip.content->add(t.copy(*e));
}

size_t Cad::paste(const Clipboard& clip, Vec offset) {
    Transaction tr(m_dwg, "Yapıştır");
    Transfer t(*clip.content, m_dwg);
    m_sel.clear();
    size_t n = 0;
    clip.content->forEachEntity([&](const Entity& e) {
        Entity c = t.copy(e);
        if (offset.x != 0 || offset.y != 0)
            transformEntity(c, Affine::translation(offset));
        m_sel.add(m_dwg.add(std::move(c)));
        ++n;
    });
    if (n)
        emit({EventType::SelectionChanged});
    return n;
}

// ---- Point routines ---------------------------------------------------------------------------------

double vuGetDist(Point a, Point b) { return distance(a, b); }
double vuGetAngle(Point a, Point b) { return angleOf(a, b); }
Point vuPolarPoint(Point p, double angle, double dist) { return polar(p, angle, dist); }
Point vuRotatePoint(Point p, Point c, double angle) { return rotateAbout(p, c, angle); }
Point vuScalePoint(Point p, Point base, double f) {
    return {base.x + (p.x - base.x) * f, base.y + (p.y - base.y) * f};
}

}  // namespace dvp
