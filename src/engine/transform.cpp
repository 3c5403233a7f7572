// Similarity transforms of entity geometry.
#include "engine/transform.h"

#include <cmath>

namespace dvp {

namespace {

// Assumes the affine is a similarity: a rotation, a uniform scale, an optional mirror and a
// translation, reduced to three numbers.
struct Decomposed {
    double scale = 1;
    double angle = 0; // rotation part
    bool mirrored = false;
};

// The angle is the direction of the image of the x axis, (a, d). A negative determinant marks a
// mirror. For example, a 90° rotation has a = 0, d = 1, so angle = π/2. The mirror across the x
// axis has a = 1, e = -1, so angle = 0 and mirrored is true.
Decomposed decompose(const Affine& xf) {
    Decomposed d;
    d.scale = xf.meanScale();
    d.angle = std::atan2(xf.d, xf.a);
    d.mirrored = xf.determinant() < 0;
    return d;
}

// A mirror reverses the sense of angles. With the x-axis mirror, a direction at 30° maps to 0 - 30
// = -30°. With a mirror about a line at φ, angle = 2φ, so a maps to 2φ - a.
double mapAngle(const Decomposed& d, double a) {
    return d.mirrored ? d.angle - a : d.angle + a;
}

// Position and alignment point move with the affine, height takes the mean scale, and rotation
// goes through mapAngle.
void mapText(TextGeom& t, const Affine& xf, const Decomposed& d) {
    t.position = xf.apply(t.position);
    t.alignPoint = xf.apply(t.alignPoint);
    t.height *= d.scale;
    t.rotation = mapAngle(d, t.rotation);
}

// A mirror turns counterclockwise arcs clockwise, so each bulge changes sign to keep the same
// curve.
void mapVertices(std::vector<Vertex>& vs, const Affine& xf, const Decomposed& d) {
    for (Vertex& v : vs) {
        v.p = xf.apply(v.p);
        if (d.mirrored)
            v.bulge = -v.bulge;
    }
}

} // namespace

// Example: a = (0,0), b = (1,1) gives φ = 45°, c2 = 0, s2 = 1. The matrix then swaps x and y, so
// (2,0) goes to (0,2).
Affine mirrorAcross(Point a, Point b) {
    const double phi = angleOf(a, b);
    const double c2 = std::cos(2 * phi), s2 = std::sin(2 * phi);
    // Reflection about the line through the origin at angle phi, moved to pass through a.
    return Affine::translation({-a.x, -a.y})
        .then(Affine{c2, s2, 0, s2, -c2, 0})
        .then(Affine::translation({a.x, a.y}));
}

// The affine is decomposed once per entity and used by every branch. Geometry types without a
// branch are left unchanged.
void transformEntity(Entity& e, const Affine& xf) {
    const Decomposed d = decompose(xf);
    std::visit(
        [&](auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                g.a = xf.apply(g.a);
                g.b = xf.apply(g.b);
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                // Widths grow with the mean scale. mapVertices also flips bulges under a mirror.
                mapVertices(g.vertices, xf, d);
                g.constantWidth *= d.scale;
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                g.centre = xf.apply(g.centre);
                g.radius *= d.scale;
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                g.centre = xf.apply(g.centre);
                g.radius *= d.scale;
                double s = mapAngle(d, g.start), en = mapAngle(d, g.end);
                if (d.mirrored)
                    std::swap(s, en);
                g.start = s;
                g.end = en;
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                g.centre = xf.apply(g.centre);
                // The major axis is a vector, so applyVec turns and scales it without the
                // translation. A mirror negates and swaps the start and end parameters, so 0..π/2
                // becomes -π/2..0.
                g.majorAxis = xf.applyVec(g.majorAxis);
                if (d.mirrored) {
                    const double s = -g.end, en = -g.start;
                    g.start = s;
                    g.end = en;
                }
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                mapText(g, xf, d);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                g.position = xf.apply(g.position);
                g.height *= d.scale;
                g.width *= d.scale;
                g.rotation = mapAngle(d, g.rotation);
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                // A mirror with angle θ composed with rotation r equals rotation θ - r followed by
                // flipping local y. That is why yScale, and only yScale, changes sign. Attribute
                // texts are mapped the same way as plain text.
                g.position = xf.apply(g.position);
                g.rotation = mapAngle(d, g.rotation);
                g.xScale *= d.scale;
                g.yScale *= d.mirrored ? -d.scale : d.scale;
                g.zScale *= d.scale;
                for (Attribute& a : g.attributes)
                    mapText(a.text, xf, d);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                mapText(g.text, xf, d);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                g.centre = xf.apply(g.centre);
                g.width *= d.scale;
                g.height *= d.scale;
                g.rotation = mapAngle(d, g.rotation);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                g.p = xf.apply(g.p);
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                for (HatchLoop& loop : g.loops)
                    mapVertices(loop.vertices, xf, d);
                // Pattern scale and angle follow the boundary loops, so the pattern stays fixed to
                // the geometry.
                g.patternScale *= d.scale;
                g.patternAngle = mapAngle(d, g.patternAngle);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                // Every definition point and the text middle point move with the affine.
                for (Point* p : {&g.defPoint, &g.textMid, &g.defPoint2, &g.defPoint3, &g.defPoint4})
                    *p = xf.apply(*p);
                g.rotation = mapAngle(d, g.rotation);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // A B-spline is carried by an affine map when its control points are mapped, so
                // the knots and weights stay as they are.
                for (Point& p : g.controlPoints)
                    p = xf.apply(p);
                for (Point& p : g.fitPoints)
                    p = xf.apply(p);
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                g.position = xf.apply(g.position);
                // Image axes are mapped as vectors. A mirror then shows only in the directions of
                // u and v, not in a separate flag.
                g.u = xf.applyVec(g.u);
                g.v = xf.applyVec(g.v);
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                for (Point& p : g.corners)
                    p = xf.apply(p);
            }
        },
        e.geom);
}

} // namespace dvp
