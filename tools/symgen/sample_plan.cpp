// The sample project's floor plan (see sample_plan.h).
#include "sample_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/numbers.h"
#include "library_builder.h"

namespace dvp::symgen {

namespace {

// Converts degrees to radians.
constexpr double kDeg = kPi / 180;

// Strict comparisons: a point on a rectangle's edge is outside. Only cell centres are tested, and
// these never lie on a grid line.
bool inside(const Rect& r, double x, double y) {
    return x > r.x1 && x < r.x2 && y > r.y1 && y < r.y2;
}

// The outline of (walls minus openings) on the grid of all their coordinates, as merged
// straight lines.
std::vector<Segment> wallOutline(const std::vector<Rect>& walls, const std::vector<Rect>& holes) {
    // Every edge coordinate of walls and holes becomes a grid line, so each cell lies wholly
    // inside or wholly outside every rectangle.
    std::vector<double> xs, ys;
    for (const auto* list : {&walls, &holes})
        for (const Rect& r : *list) {
            xs.insert(xs.end(), {r.x1, r.x2});
            ys.insert(ys.end(), {r.y1, r.y2});
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // With no rectangles nx and ny are -1 and the loops below produce no segments.
    const long nx = static_cast<long>(xs.size()) - 1, ny = static_cast<long>(ys.size()) - 1;
    // Cells off the grid count as empty, so the outer faces of the walls produce edges too.
    auto filled = [&](long i, long j) {
        if (i < 0 || j < 0 || i >= nx || j >= ny)
            return false;
        const double cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
        const bool wall = std::any_of(walls.begin(), walls.end(),
                                      [&](const Rect& r) { return inside(r, cx, cy); });
        const bool hole = std::any_of(holes.begin(), holes.end(),
                                      [&](const Rect& r) { return inside(r, cx, cy); });
        return wall && !hole;
    };
    std::vector<Segment> out;
    // Vertical edges: between cell columns i-1 and i, merged along y.
    for (long i = 0; i <= nx; ++i) {
        long start = -1;
        for (long j = 0; j <= ny; ++j) {
            // The extra step j == ny is never an edge, so it closes a run that reaches the top
            // grid line.
            const bool edge = j < ny && filled(i - 1, j) != filled(i, j);
            if (edge && start < 0)
                start = j;
            if (!edge && start >= 0) {
                out.push_back({{xs[i], ys[start]}, {xs[i], ys[j]}});
                start = -1;
            }
        }
    }
    for (long j = 0; j <= ny; ++j) {
        long start = -1;
        for (long i = 0; i <= nx; ++i) {
            const bool edge = i < nx && filled(i, j - 1) != filled(i, j);
            if (edge && start < 0)
                start = i;
            if (!edge && start >= 0) {
                out.push_back({{xs[start], ys[j]}, {xs[i], ys[j]}});
                start = -1;
            }
        }
    }
    return out;
}

} // namespace

void FloorPlan::room(const std::string& name, Point at, double areaM2) {
    m_rooms.push_back({name, at, areaM2});
}

void FloorPlan::stairs(Rect flight, int steps, bool up) {
    m_stairs.push_back({flight, steps, up});
}

void FloorPlan::furniture(std::vector<Point> outline, bool closed) {
    m_furniture.push_back({std::move(outline), closed});
}

void FloorPlan::furnitureCircle(Point centre, double r) {
    m_circles.push_back({centre, r});
}

void FloorPlan::draw(Cad& cad) const {
    cad.cadSetCurrentLayerByName("elkDuvar");
    // Windows and door openings are both cut out of the walls.
    std::vector<Rect> holes = m_windows;
    for (const Door& d : m_doors)
        holes.push_back(d.opening);
    for (const Segment& s : wallOutline(m_walls, holes))
        cad.cadAddLine(s.a.x, s.a.y, s.b.x, s.b.y);

    // Windows: the two wall faces and a double pane in the middle.
    for (const Rect& w : m_windows) {
        // A window runs along its longer side: the two wall faces plus a pane 2 units either side
        // of the middle.
        const bool alongX = w.x2 - w.x1 > w.y2 - w.y1;
        if (alongX) {
            const double m = (w.y1 + w.y2) / 2;
            for (double y : {w.y1, m - 2, m + 2, w.y2})
                cad.cadAddLine(w.x1, y, w.x2, y);
        } else {
            const double m = (w.x1 + w.x2) / 2;
            for (double x : {w.x1, m - 2, m + 2, w.x2})
                cad.cadAddLine(x, w.y1, x, w.y2);
        }
    }
    // Doors: the open leaf and its swing back to the closed position.
    for (const Door& d : m_doors) {
        // The leaf length is the opening's longer side, i.e. the door width.
        const double width = std::max(d.opening.x2 - d.opening.x1, d.opening.y2 - d.opening.y1);
        const Point tip = polar(d.hinge, d.leafAngle * kDeg, width);
        cad.cadAddLine(d.hinge.x, d.hinge.y, tip.x, tip.y);
        // The arc always runs counterclockwise over |sweep|; with a negative sweep it starts at
        // leaf + sweep. Example: leaf 270°, sweep -90° gives an arc from 180° to 270°.
        const double a0 = d.sweep > 0 ? d.leafAngle : d.leafAngle + d.sweep;
        cad.cadAddArc(d.hinge.x, d.hinge.y, width, a0 * kDeg, (a0 + std::abs(d.sweep)) * kDeg);
    }
    // Stairs: the treads, the flight's sides and the walking line with its arrow.
    for (const Flight& f : m_stairs) {
        // Treads are evenly spaced along y, with steps + 1 lines including both ends; for example
        // a 360-unit flight with 12 steps has a 30-unit tread.
        const double step = (f.r.y2 - f.r.y1) / f.steps;
        for (int k = 0; k <= f.steps; ++k)
            cad.cadAddLine(f.r.x1, f.r.y1 + k * step, f.r.x2, f.r.y1 + k * step);
        cad.cadAddLine(f.r.x1, f.r.y1, f.r.x1, f.r.y2);
        cad.cadAddLine(f.r.x2, f.r.y1, f.r.x2, f.r.y2);
        const double mx = (f.r.x1 + f.r.x2) / 2;
        // The walking line starts and ends half a tread in from the ends, starting at the low end
        // when up. The arrow barbs point back from `to`, and the circle marks the start.
        const double from = f.up ? f.r.y1 + step / 2 : f.r.y2 - step / 2;
        const double to = f.up ? f.r.y2 - step / 2 : f.r.y1 + step / 2;
        cad.cadAddLine(mx, from, mx, to);
        const double dir = f.up ? -1 : 1;
        cad.cadAddLine(mx, to, mx - 6, to + dir * 12);
        cad.cadAddLine(mx, to, mx + 6, to + dir * 12);
        cad.cadAddCircle(mx, from, 3);
    }
    cad.cadSetCurrentLayerByName("elkTefris");
    for (const auto& [pts, closed] : m_furniture) {
        // The vertex buffer is cleared before and after, so no points carry over from or into
        // other polyline calls.
        cad.cadClearVertices();
        for (Point p : pts)
            cad.cadAddVertex(p.x, p.y);
        cad.cadAddPolyline(closed);
        cad.cadClearVertices();
    }
    for (const auto& [c, r] : m_circles)
        cad.cadAddCircle(c.x, c.y, r);

    cad.cadSetCurrentLayerByName("elkmahal");
    // Set before the labels: the name is written 15 high and the area 10 high, 20 units below it,
    // rounded half-even to two decimals.
    cad.drawing().setCurrentTextStyle(electricalStyle(cad));
    for (const Label& l : m_rooms) {
        cad.cadAddText(l.name, l.at.x, l.at.y, 15, 0, 1);
        cad.cadAddText("A=" + formatNumber(roundHalfEven(l.area, 2)) + " m²", l.at.x, l.at.y - 20,
                       10, 0, 1);
    }
}

} // namespace dvp::symgen
