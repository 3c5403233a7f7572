// The renderer's frame loop: the R-tree gives the entities of the visible box in creation
// order, and the frame painter paints each one.
#include "render/renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "engine/shape.h"
#include "render/frame_painter.h"
#include "render/render_caches.h"

namespace dvp::render {

namespace {

// Entities are asked for a little beyond the window, pixels: thick lines and glyphs wider
// than their estimated extents reach in from there.
constexpr double kQueryMarginPixels = 16;
// Entities painted between two progress reports of a long frame.
constexpr size_t kProgressEvery = 2048;

} // namespace

// Keeps a reference to the drawing rather than a copy, so the drawing must outlive the renderer.
// The caches are made once here and reused by every later frame.
Renderer::Renderer(const Drawing& drawing)
    : m_drawing(drawing), m_caches(std::make_unique<RenderCaches>()) {}

Renderer::~Renderer() = default;

// Empties both caches. Image paths that failed to load, which were kept as null images, are then
// tried again on the next frame.
void Renderer::clearCaches() {
    m_caches->fonts.clear();
    m_caches->images.clear();
}

RenderStats Renderer::paint(QPainter& painter, const ViewTransform& view,
                            const RenderOptions& options) {
    RenderStats stats;
    Box box = view.visibleBox();
    // The pixel margin is converted to drawing units through the view's scale. For example, at 4
    // pixels per unit the 16-pixel margin widens the query box by 4 units on each side.
    const double margin = kQueryMarginPixels / view.scale();
    box.min = {box.min.x - margin, box.min.y - margin};
    box.max = {box.max.x + margin, box.max.y + margin};
    stats.queryBox = box;

    // The caller's transform is set aside so the frame paints in the view window's own pixels. The
    // restore below gives the caller back its painter state.
    painter.save();
    painter.resetTransform();
    {
        // The frame painter lives only in this block, so it is destroyed before the painter is
        // restored.
        FramePainter frame(m_drawing, painter, view, options, *m_caches, stats);
        // Held at one or more, so the percentage below never divides by zero on an empty drawing.
        const size_t total = std::max<size_t>(m_drawing.entityCount(), 1);
        size_t sinceReport = 0;
        m_drawing.visitBox(box, [&](const Entity& e, const Box& extents) {
            // The visit carries on after a stop, but each later entity is skipped at once and not
            // counted.
            if (stats.stopped)
                return;
            ++stats.queried;
            frame.paintModelEntity(e, extents);
            if (options.progress && ++sinceReport == kProgressEvery) {
                sinceReport = 0;
                // A report is made every 2048 entities. With 4096 entities, the first report is
                // 50. The value is capped at 99 even when the queried count reaches the total.
                const auto percent = std::min<size_t>(99, stats.queried * 100 / total);
                stats.stopped = !options.progress(static_cast<int>(percent));
            }
        });
        // A stopped frame skips the closing work and the grips, so what was not reached stays
        // unpainted.
        if (!stats.stopped) {
            frame.finish();
            frame.paintGrips();
        }
    }
    painter.restore();
    return stats;
}

RenderStats Renderer::paintEntities(QPainter& painter, const ViewTransform& view,
                                    std::span<const Entity> entities,
                                    const RenderOptions& options) {
    RenderStats stats;
    painter.save();
    painter.resetTransform();
    {
        FramePainter frame(m_drawing, painter, view, options, *m_caches, stats);
        // No extents: a preview is always painted in full.
        for (const Entity& e : entities)
            frame.paintModelEntity(e, Box{});
        // Previews are finished like a frame, but no grips are painted for them.
        frame.finish();
    }
    painter.restore();
    return stats;
}

std::vector<Point> Renderer::gripPoints(const Entity& e) {
    std::vector<Point> out;
    std::visit(
        [&](const auto& g) {
            using G = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<G, LineGeom>) {
                // The two ends, with the midpoint between them.
                out = {g.a, {(g.a.x + g.b.x) / 2, (g.a.y + g.b.y) / 2}, g.b};
            } else if constexpr (std::is_same_v<G, PolylineGeom>) {
                for (const Vertex& v : g.vertices)
                    out.push_back(v.p);
            } else if constexpr (std::is_same_v<G, CircleGeom>) {
                out.push_back(g.centre);
                // Four quadrant points at angles 0, π/2, π and 3π/2 from the centre.
                for (int q = 0; q < 4; ++q)
                    out.push_back(polar(g.centre, q * kPi / 2, g.radius));
            } else if constexpr (std::is_same_v<G, ArcGeom>) {
                // Brings the sweep into (0, 2π]. For example, start 3π/2 and end π/2 gives
                // fmod(−π, 2π) = −π, so the sweep is π and the middle grip sits at 2π. Equal
                // angles give a full turn.
                double sweep = std::fmod(g.end - g.start, 2 * kPi);
                if (sweep <= 0)
                    sweep += 2 * kPi;
                out = {g.centre, polar(g.centre, g.start, g.radius),
                       polar(g.centre, g.start + sweep / 2, g.radius),
                       polar(g.centre, g.end, g.radius)};
            } else if constexpr (std::is_same_v<G, EllipseGeom>) {
                // The minor axis is the major axis turned a quarter turn anticlockwise and scaled
                // by the ratio. A major axis of (10, 0) with ratio 0.5 gives (0, 5).
                const Vec minor = Vec{-g.majorAxis.y, g.majorAxis.x} * g.ratio;
                out = {g.centre, g.centre + g.majorAxis, g.centre - g.majorAxis, g.centre + minor,
                       g.centre - minor};
            } else if constexpr (std::is_same_v<G, TextGeom>) {
                out.push_back(g.position);
                // The alignment point is a grip only for text that is not left and baseline
                // aligned.
                if (g.halign != 0 || g.valign != 0)
                    out.push_back(g.alignPoint);
            } else if constexpr (std::is_same_v<G, MTextGeom>) {
                out.push_back(g.position);
            } else if constexpr (std::is_same_v<G, AttDefGeom>) {
                out.push_back(g.text.position);
            } else if constexpr (std::is_same_v<G, InsertGeom>) {
                out.push_back(g.position);
            } else if constexpr (std::is_same_v<G, RectangleGeom>) {
                const auto c = rectangleCorners(g);
                out.assign(c.begin(), c.end());
                out.push_back(g.centre);
            } else if constexpr (std::is_same_v<G, PointGeom>) {
                out.push_back(g.p);
            } else if constexpr (std::is_same_v<G, DimensionGeom>) {
                out = {g.defPoint, g.textMid};
            } else if constexpr (std::is_same_v<G, SplineGeom>) {
                // Uses the fit points when a spline has them, otherwise its control points.
                out = g.fitPoints.empty() ? g.controlPoints : g.fitPoints;
            } else if constexpr (std::is_same_v<G, ImageGeom>) {
                // u and v are steps per image pixel, so multiplying them by the pixel counts gives
                // the full sides. The four corners then go round from the insertion position.
                const Vec du = g.u * g.pixelsWide, dv = g.v * g.pixelsHigh;
                out = {g.position, g.position + du, g.position + du + dv, g.position + dv};
            } else if constexpr (std::is_same_v<G, SolidGeom>) {
                out.assign(std::begin(g.corners), std::end(g.corners));
            } else if constexpr (std::is_same_v<G, HatchGeom>) {
                // A hatch is edited through its boundary; its grip is the boundary's centre.
                Box b;
                // One box spans the vertices of every loop. A hatch with no vertices gets no grip.
                for (const HatchLoop& l : g.loops)
                    for (const Vertex& v : l.vertices)
                        b.add(v.p);
                if (!b.empty())
                    out.push_back(b.centre());
            }
        },
        e.geom);
    return out;
}

} // namespace dvp::render
