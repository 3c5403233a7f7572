// Rubber-band shapes of the commands.
#include "engine/commands/preview.h"

#include <cmath>

#include "engine/drawing.h"
#include "engine/transform.h"

namespace dvp {

namespace {

// Beyond this many primitive pieces a preview shows the rest as a box.
constexpr size_t kMaxPreviewPieces = 20000;

// The identity passes the arc through as it is, a similarity maps it as an arc, and any other
// transform turns it into chords.
void addArc(Preview& out, const Arc& a, const Affine& xf) {
    if (xf.isIdentity()) {
        out.arcs.push_back(a);
        return;
    }
    if (xf.isSimilarity()) {
        Arc t;
        t.centre = xf.apply(a.centre);
        t.radius = a.radius * xf.meanScale();
        if (a.isFull()) {
            t.start = 0;
            t.end = 2 * kPi;
        } else {
            double s = angleOf(t.centre, xf.apply(a.startPoint()));
            double e = angleOf(t.centre, xf.apply(a.endPoint()));
            // Mirroring reverses the turning direction, so start and end swap to keep the arc
            // counter-clockwise.
            if (xf.determinant() < 0)
                std::swap(s, e);
            t.start = s;
            t.end = e <= s ? e + 2 * kPi : e;
        }
        out.arcs.push_back(t);
        return;
    }
    const double sweep = a.isFull() ? 2 * kPi : a.end - a.start;
    // The arc becomes about 64 chords per full turn, never fewer than 8.
    const int n = std::max(8, static_cast<int>(std::ceil(sweep / (2 * kPi) * 64)));
    Point prev = xf.apply(polar(a.centre, a.start, a.radius));
    for (int i = 1; i <= n; ++i) {
        const Point p = xf.apply(polar(a.centre, a.start + sweep * i / n, a.radius));
        out.segments.push_back({prev, p});
        prev = p;
    }
}

// The text is wrapped in a temporary Entity so that transformEntity can carry it; the identity
// skips this work.
void mapText(TextGeom& t, const Affine& xf) {
    if (xf.isIdentity())
        return;
    Entity e;
    e.geom = t;
    transformEntity(e, xf);
    t = e.as<TextGeom>();
}

} // namespace

void Preview::clear() {
    segments.clear();
    arcs.clear();
    texts.clear();
    points.clear();
    selectionBox.reset();
}

bool Preview::empty() const {
    return segments.empty() && arcs.empty() && texts.empty() && points.empty() && !selectionBox;
}

void Preview::addPrimitives(const Primitives& p, const Affine& xf) {
    for (const Segment& s : p.segments)
        segments.push_back({xf.apply(s.a), xf.apply(s.b)});
    for (const Arc& a : p.arcs)
        addArc(*this, a, xf);
    for (Point q : p.points)
        points.push_back(xf.apply(q));
}

// Text stays text in the preview, while every other entity is broken into primitives first.
void Preview::addEntity(const Drawing& d, const Entity& e, const Affine& xf) {
    if (const auto* t = e.tryAs<TextGeom>()) {
        TextGeom copy = *t;
        mapText(copy, xf);
        texts.push_back(std::move(copy));
        return;
    }
    Primitives p;
    collectPrimitives(d, e, p);
    addPrimitives(p, xf);
}

// build turns the entities into primitives once, and draw can then place them under a new
// transform each time the cursor moves.
void PreviewShape::build(const Drawing& d, const std::vector<EntityId>& ids) {
    m_prims.clear();
    m_texts.clear();
    m_rest = Box{};
    for (EntityId id : ids) {
        const Entity* e = d.entity(id);
        if (!e)
            continue;
        // The piece count is checked before each entity, so the entity that crosses the limit is
        // still added in full. Later entities only grow the m_rest box.
        if (m_prims.segments.size() + m_prims.arcs.size() > kMaxPreviewPieces) {
            m_rest.add(d.extentsOf(id));
            continue;
        }
        if (const auto* t = e->tryAs<TextGeom>())
            m_texts.push_back(*t);
        else
            collectPrimitives(d, *e, m_prims);
    }
}

void PreviewShape::draw(Preview& out, const Affine& xf) const {
    out.addPrimitives(m_prims, xf);
    for (TextGeom t : m_texts) {
        mapText(t, xf);
        out.texts.push_back(std::move(t));
    }
    // Entities beyond the limit appear as the outline of their combined extents, carried through
    // xf.
    if (!m_rest.empty()) {
        const Point c[4] = {
            m_rest.min, {m_rest.max.x, m_rest.min.y}, m_rest.max, {m_rest.min.x, m_rest.max.y}};
        for (int i = 0; i < 4; ++i)
            out.segments.push_back({xf.apply(c[i]), xf.apply(c[(i + 1) % 4])});
    }
}

} // namespace dvp
