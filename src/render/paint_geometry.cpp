// Geometry of the entities as device strokes and fills: lines, polylines with bulges and
// widths, circles, arcs, ellipses, splines, points, rectangles, solids, hatches, images
// and dimensions.
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "engine/text_case.h"
#include "render/frame_painter.h"
#include "render/render_caches.h"

namespace dvp::render {

namespace {

constexpr double kTwoPi = 2 * kPi;
// Largest distance, pixels, between a curve and the chords that draw it.
constexpr double kChordTolerance = 0.25;
constexpr int kMaxArcSegments = 1440; // per full turn
// Hatch pattern lines closer than this on the screen are shown as a light fill instead.
constexpr double kMinHatchSpacingPixels = 3;
constexpr int kMaxHatchLines = 4000;
// Spacing of the lines of a pattern hatch at scale 1, drawing units (the standard
// pattern file's 1/8 inch).
constexpr double kHatchSpacing = 3.175;

QPointF dev(const Affine& xf, Point p) {
    const Point d = xf.apply(p);
    return {d.x, d.y};
}

// Largest length the map gives a unit vector (the longer axis of a non-uniform scale).
double maxScale(const Affine& xf) {
    return std::max(std::hypot(xf.a, xf.d), std::hypot(xf.b, xf.e));
}

// The line angles, degrees, of the patterns drawn as lines; an empty list means a dotted or
// pictorial pattern, shown as a light fill.
std::vector<double> patternAngles(const std::string& name) {
    const std::string n = foldName(name);
    if (n == "line")
        return {0};
    if (n == "net")
        return {0, 90};
    if (n == "net3")
        return {0, 60, 120};
    if (n == "ansi37" || n == "cross" || n == "square")
        return {45, 135};
    if (n == "dots" || n == "ar-conc" || n == "ar-sand" || n == "grass" || n == "gravel" ||
        n == "earth")
        return {};
    return {45}; // ANSI31 and everything else: the common 45° hatch
}

} // namespace

int FramePainter::arcSegments(double radius, double sweep, const Affine& xf) const {
    const double r = std::abs(radius) * maxScale(xf);
    double step = kTwoPi / 8;
    if (r > kChordTolerance)
        step = std::max(2 * std::acos(1 - kChordTolerance / r), kTwoPi / kMaxArcSegments);
    return std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / step)));
}

void FramePainter::addArc(Point centre, double radius, double start, double sweep, const Affine& xf,
                          std::vector<QPointF>& out, bool skipFirst) const {
    const int n = arcSegments(radius, sweep, xf);
    for (int i = skipFirst ? 1 : 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        out.push_back(dev(xf, {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}));
    }
}

void FramePainter::addRing(const std::vector<Vertex>& v, bool closed, const Affine& xf,
                           std::vector<QPointF>& out) const {
    const size_t n = v.size();
    if (n == 0)
        return;
    out.push_back(dev(xf, v[0].p));
    const size_t count = closed ? n : n - 1;
    for (size_t i = 0; i < count; ++i) {
        const Point a = v[i].p, b = v[(i + 1) % n].p;
        const double bulge = v[i].bulge;
        if (std::abs(bulge) > 1e-12 && !(a == b) && std::isfinite(bulge)) {
            // Included angle θ = 4·atan(bulge), positive counter-clockwise; the centre lies
            // on the chord's perpendicular bisector.
            const double theta = 4 * std::atan(bulge);
            const double chord = distance(a, b);
            const double radius = chord / (2 * std::sin(std::abs(theta) / 2));
            const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const double h = radius * std::cos(std::abs(theta) / 2);
            const double side = std::atan2(b.y - a.y, b.x - a.x) + (bulge > 0 ? kPi / 2 : -kPi / 2);
            const Point c = polar(mid, side, h);
            addArc(c, radius, std::atan2(a.y - c.y, a.x - c.x), theta, xf, out, true);
        } else if (!(closed && i + 1 == n)) {
            out.push_back(dev(xf, b));
        }
    }
    // A closed ring ends where it started; the stroker closes it.
    if (closed && out.size() > 1) {
        const QPointF first = dev(xf, v[0].p);
        if (std::abs(out.back().x() - first.x()) < 1e-9 &&
            std::abs(out.back().y() - first.y()) < 1e-9)
            out.pop_back();
    }
}

void FramePainter::stroke(const std::vector<QPointF>& pts, bool closed, const StrokePen& pen) {
    m_stroker.setPen(pen);
    m_stroker.polyline(pts.data(), pts.size(), closed);
}

void FramePainter::paintGeometry(const Entity& e, const ResolvedStyle& st, const Placement& pl) {
    const Affine& xf = pl.toDevice;
    // The points of this entity reuse one buffer across entities (a nested block reference
    // finds it taken and uses its own).
    std::vector<QPointF> pts;
    pts.swap(m_points);
    pts.clear();
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                pts.push_back(dev(xf, g.a));
                pts.push_back(dev(xf, g.b));
                stroke(pts, false, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                addRing(g.vertices, g.closed, xf, pts);
                StrokePen pen = penFor(st, pl);
                if (g.constantWidth > 0) {
                    // A polyline width is drawing units: it grows with the zoom.
                    pen.width = std::max(pen.width, g.constantWidth * xf.meanScale());
                    pen.flatCap = true;
                }
                stroke(pts, g.closed && g.vertices.size() > 2, pen);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                addArc(g.centre, g.radius, 0, kTwoPi, xf, pts, false);
                pts.pop_back();
                stroke(pts, true, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                double sweep = std::fmod(g.end - g.start, kTwoPi);
                if (sweep <= 0)
                    sweep += kTwoPi;
                addArc(g.centre, g.radius, g.start, sweep, xf, pts, false);
                stroke(pts, false, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                const double major = g.majorAxis.length();
                const int perTurn = std::clamp(arcSegments(major, kTwoPi, xf), 16, kMaxArcSegments);
                const std::vector<Point> wp = ellipsePoints(g, perTurn);
                // Equal parameters, or a whole turn between them, make a full ellipse.
                const double sweep = std::fmod(g.end - g.start, kTwoPi);
                const bool full =
                    std::abs(sweep) < 1e-9 || std::abs(std::abs(sweep) - kTwoPi) < 1e-9;
                for (size_t i = 0; i + (full ? 1 : 0) < wp.size(); ++i)
                    pts.push_back(dev(xf, wp[i]));
                stroke(pts, full, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                paintText(g, st, pl);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                paintMText(g, st, pl);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                // Shown by its tag where it stands in model space.
                TextGeom t = g.text;
                t.text = g.tag;
                paintText(t, st, pl);
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                paintInsert(e, g, st, pl);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                for (Point c : rectangleCorners(g))
                    pts.push_back(dev(xf, c));
                stroke(pts, true, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                StrokePen pen = penFor(st, pl);
                pen.width = std::max(2.0, pen.width);
                pen.pattern = nullptr;
                m_stroker.setPen(pen);
                m_stroker.dot(dev(xf, g.p));
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                paintHatch(g, st, pl);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                paintDimension(g, st, pl);
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // More samples for a spline that is large on the screen.
                Box b;
                for (Point p : g.controlPoints)
                    b.add(p);
                for (Point p : g.fitPoints)
                    b.add(p);
                const double sizePx =
                    b.empty() ? 0 : std::max(b.width(), b.height()) * maxScale(xf);
                const size_t spans = std::max<size_t>(1, g.controlPoints.size());
                const int samples = std::clamp(
                    static_cast<int>(sizePx / (4.0 * static_cast<double>(spans))), 8, 64);
                for (Point p : splinePoints(g, samples))
                    pts.push_back(dev(xf, p));
                stroke(pts, (g.flags & 1) != 0, penFor(st, pl));
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                paintImage(g, st, pl);
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                // DXF order: the third and fourth corners are crossed; equal ones make a
                // triangle.
                std::vector<QPointF> ring = {dev(xf, g.corners[0]), dev(xf, g.corners[1]),
                                             dev(xf, g.corners[3]), dev(xf, g.corners[2])};
                if (g.corners[2] == g.corners[3])
                    ring.pop_back();
                m_stroker.fill({ring}, st.colour);
                if (st.selected)
                    stroke(ring, true, penFor(st, pl));
            }
        },
        e.geom);
    m_points.swap(pts);
}

void FramePainter::paintHatch(const HatchGeom& h, const ResolvedStyle& st, const Placement& pl) {
    const Affine& xf = pl.toDevice;
    std::vector<std::vector<QPointF>> rings;
    Box worldBox;
    for (const HatchLoop& loop : h.loops) {
        std::vector<QPointF> ring;
        addRing(loop.vertices, true, xf, ring);
        if (ring.size() >= 3)
            rings.push_back(std::move(ring));
        for (const Vertex& v : loop.vertices)
            worldBox.add(v.p);
    }
    if (rings.empty())
        return;
    const bool solid = h.solid || equalsIgnoreCase(h.pattern, "SOLID");
    if (solid) {
        m_stroker.fill(rings, st.colour);
        if (st.selected)
            for (const auto& r : rings)
                stroke(r, true, penFor(st, pl));
        return;
    }
    // A pattern hatch: its boundary, and parallel lines at the pattern's angle and scale,
    // clipped to the boundary; dotted patterns and patterns too dense to read become a light
    // fill of the hatch's colour.
    StrokePen pen = penFor(st, pl);
    pen.pattern = nullptr;
    for (const auto& r : rings)
        stroke(r, true, pen);
    const double scale = h.patternScale > 0 && std::isfinite(h.patternScale) ? h.patternScale : 1;
    const double spacing = kHatchSpacing * scale;
    const std::vector<double> angles = patternAngles(h.pattern);
    const double diagonal = std::hypot(worldBox.width(), worldBox.height());
    const bool tooDense = spacing * xf.meanScale() < kMinHatchSpacingPixels ||
                          diagonal / spacing * static_cast<double>(angles.size()) > kMaxHatchLines;
    if (angles.empty() || tooDense) {
        QColor light = st.colour;
        light.setAlphaF(0.25f);
        m_stroker.fill(rings, light);
        return;
    }
    m_stroker.flush();
    QPainterPath clipPath;
    clipPath.setFillRule(Qt::OddEvenFill);
    for (const auto& r : rings) {
        std::vector<QPointF> clipped = clipRing(r, m_stroker.clip());
        if (clipped.size() >= 3)
            clipPath.addPolygon(QPolygonF(QList<QPointF>(clipped.begin(), clipped.end())));
    }
    if (clipPath.isEmpty())
        return;
    const bool direct = m_stroker.pauseDirectPixels();
    m_p.save();
    m_p.setClipPath(clipPath, Qt::IntersectClip);
    m_stroker.setPen(pen);
    const Point c = worldBox.centre();
    const double half = diagonal / 2 + spacing;
    for (double deg : angles) {
        const double a = (h.patternAngle + deg * kPi / 180);
        const Vec dir = unitVector(a), normal = unitVector(a + kPi / 2);
        // Lines through the pattern's origin (the drawing origin) every `spacing`, across
        // the boundary's box.
        const double offset = std::fmod(normal.dot(c - Point{0, 0}), spacing);
        const int count = static_cast<int>(std::ceil(half / spacing));
        for (int i = -count; i <= count; ++i) {
            const Point base = c + normal * (i * spacing - offset);
            m_stroker.line(dev(xf, base - dir * half), dev(xf, base + dir * half));
        }
    }
    m_stroker.flush();
    m_p.restore();
    m_stroker.resumeDirectPixels(direct);
}

void FramePainter::paintImage(const ImageGeom& g, const ResolvedStyle& st, const Placement& pl) {
    const Affine& xf = pl.toDevice;
    const Vec du = g.u * g.pixelsWide, dv = g.v * g.pixelsHigh;
    const std::vector<QPointF> frame = {dev(xf, g.position), dev(xf, g.position + du),
                                        dev(xf, g.position + du + dv), dev(xf, g.position + dv)};
    auto it = m_caches.images.find(g.path);
    if (it == m_caches.images.end()) {
        QImage img;
        const QString path = QString::fromStdString(g.path);
        if (!g.path.empty() && QFileInfo(path).isFile())
            img.load(path);
        it = m_caches.images.emplace(g.path, std::move(img)).first;
    }
    const QImage& img = it->second;
    if (!img.isNull() && g.pixelsWide > 0 && g.pixelsHigh > 0) {
        // Image pixel (column, row) with row 0 at the top → drawing coordinates, where the
        // image's v axis points up from its lower-left corner.
        const double sx = g.pixelsWide / img.width(), sy = g.pixelsHigh / img.height();
        const Affine toWorld{g.u.x * sx, -g.v.x * sy, g.position.x + dv.x,
                             g.u.y * sx, -g.v.y * sy, g.position.y + dv.y};
        const Affine m = toWorld.then(xf);
        m_stroker.flush();
        m_p.save();
        m_p.setTransform(QTransform(m.a, m.d, m.b, m.e, m.c, m.f), true);
        m_p.drawImage(QPointF(0, 0), img);
        m_p.restore();
        if (st.selected)
            stroke(frame, true, penFor(st, pl));
        return;
    }
    // The picture cannot be shown: its frame with the file name inside.
    StrokePen pen = penFor(st, pl);
    pen.pattern = nullptr;
    stroke(frame, true, pen);
    QRectF r = QPolygonF(QList<QPointF>(frame.begin(), frame.end())).boundingRect();
    if (r.width() < 24 || r.height() < 8 || !r.intersects(m_stroker.clip()))
        return;
    m_stroker.flush();
    std::string name = g.path;
    if (const size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    QFont font(QStringLiteral("Liberation Sans"));
    // A size that reads on the screen and on paper (where a pixel is far smaller).
    const int largest = std::max(32, m_view.height() / 30);
    font.setPixelSize(std::clamp(static_cast<int>(r.height() / 8), 8, largest));
    m_p.save();
    m_p.setFont(font);
    m_p.setPen(st.colour);
    const QFontMetricsF fm(font);
    const QString label = fm.elidedText(QString::fromStdString(name.empty() ? "?" : name),
                                        Qt::ElideMiddle, r.width() - 8);
    m_p.drawText(r.intersected(m_stroker.clip()), Qt::AlignCenter, label);
    m_p.restore();
}

void FramePainter::paintDimension(const DimensionGeom& g, const ResolvedStyle& st,
                                  const Placement& pl) {
    const Block* blk = g.blockName.empty() ? nullptr : blockNamed(g.blockName);
    if (blk && !blk->entities.empty() && pl.depth < 16 &&
        std::find(m_blockStack.begin(), m_blockStack.end(), blk->handle.value) ==
            m_blockStack.end() &&
        takeBlockBudget(*blk, pl)) {
        // The dimension's picture block is in the dimension's own coordinates.
        Placement inner = pl;
        inner.depth = pl.depth + 1;
        inner.reference = &st;
        paintBlockEntities(*blk, inner);
        return;
    }
    // No picture: the measured line and the text at its place.
    const std::vector<QPointF> pts = {dev(pl.toDevice, g.defPoint), dev(pl.toDevice, g.textMid)};
    stroke(pts, false, penFor(st, pl));
    if (!g.text.empty() && g.text != "<>") {
        TextGeom t;
        t.position = g.textMid;
        t.alignPoint = g.textMid;
        t.halign = 1;
        t.valign = 1;
        t.rotation = g.rotation;
        t.text = g.text;
        paintText(t, st, pl);
    }
}

} // namespace dvp::render
