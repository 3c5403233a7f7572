// Strokes and fills in device pixels: clips to the window (so far-away coordinates never
// reach the rasteriser), splits paths into linetype dashes, and batches thin lines of one
// pen into a single QPainter call. Internal to the renderer.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace dvp::render {

struct StrokePen {
    QColor colour;
    double width = 1;                // device pixels
    std::vector<double> dashes;      // device pixels: + dash, − gap, 0 dot; empty = solid
    bool flatCap = false;            // polylines with a width: square ends, not round
    bool highlight = false;          // selection: dashed in the pen's colour
};

class Stroker {
public:
    // `clip` is the device area worth painting (the window with a margin).
    Stroker(QPainter& painter, const QRectF& clip);
    ~Stroker();

    void setPen(const StrokePen& pen);
    // An open or closed path of device points.
    void polyline(const QPointF* pts, size_t n, bool closed);
    void line(QPointF a, QPointF b);
    // A dot of the current pen's colour (at least one pixel).
    void dot(QPointF p);
    // Fills a region given by rings (odd-even rule) in `colour`, without outline.
    void fill(const std::vector<std::vector<QPointF>>& rings, const QColor& colour);
    // Paints whatever is batched; call before painting anything else directly.
    void flush();

    const QRectF& clip() const { return m_clip; }
    size_t segmentsPainted() const { return m_segments; }

private:
    void emitSegment(QPointF a, QPointF b);
    void emitRun();
    void strokeSolidThick(const QPointF* pts, size_t n, bool closed);
    void strokeDashed(const QPointF* pts, size_t n, bool closed);

    QPainter& m_p;
    QRectF m_clip;
    StrokePen m_pen;
    QPen m_qpen;
    bool m_hasPen = false;
    bool m_thin = true;
    std::vector<QLineF> m_lines;
    std::vector<QPointF> m_dots;
    std::vector<QPointF> m_run;  // the visible run of a thick polyline being built
    size_t m_segments = 0;
};

// Clips the segment a→b to `r`: the parameter interval [t0, t1] inside, or false.
bool clipSegment(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1);
// Clips a closed ring to `r` (Sutherland–Hodgman); empty when nothing is inside.
std::vector<QPointF> clipRing(const std::vector<QPointF>& ring, const QRectF& r);

}  // namespace dvp::render
