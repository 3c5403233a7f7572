// Strokes and fills in device pixels: clips to the window (so far-away coordinates never
// reach the rasteriser), splits paths into linetype dashes, and batches thin lines by pen,
// so that a frame of many entities costs a few QPainter calls. Internal to the renderer.
//
// Order: fills, texts, pictures, thick and highlighted strokes are painted in creation
// order, and batched lines never move across them; among thin lines painted between two
// such items, lines of different pens may swap order where they cross (one pixel at most).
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
    QRgb colour = 0xFF000000;
    double width = 1; // device pixels
    // A linetype pattern (+ dash, − gap, 0 dot) and the device pixels of one of its units;
    // null for a solid line.
    const std::vector<double>* pattern = nullptr;
    double patternScale = 1;
    bool flatCap = false;   // polylines with a width: square ends, not round
    bool highlight = false; // selection: dashed in the pen's colour
};

class Stroker {
public:
    // `clip` is the device area worth painting (the window with a margin). On screens and
    // images (`pixelWidths`) two- and three-pixel lines are painted as parallel one-pixel
    // lines, which the rasteriser draws far faster than wide pens; on paper every width is
    // a true pen.
    Stroker(QPainter& painter, const QRectF& clip, bool pixelWidths);
    ~Stroker();

    void setPen(const StrokePen& pen);
    // An open or closed path of device points.
    void polyline(const QPointF* pts, size_t n, bool closed);
    void line(QPointF a, QPointF b);
    // A dot of the current pen (at least one pixel).
    void dot(QPointF p);
    // A one-pixel dot of `colour`, whatever the current pen.
    void dot(QPointF p, const QColor& colour);
    // Fills a region given by rings (odd-even rule) in `colour`, without outline.
    void fill(const std::vector<std::vector<QPointF>>& rings, const QColor& colour);
    // Paints whatever is batched; call before painting anything else directly.
    void flush();

    // Without antialiasing, on a 32-bit image painted without transform or clip, opaque
    // one-pixel lines and dots are written straight into the image's pixels, far faster
    // than through the paint engine (and strictly in the order they come).
    void useDirectPixels(bool allowed);
    // While the painter clips (a pattern hatch), lines go through the paint engine, which
    // honours the clip. Returns whether direct pixels were in use, for resuming.
    bool pauseDirectPixels();
    void resumeDirectPixels(bool wasOn);

    const QRectF& clip() const { return m_clip; }
    // Says that what comes next lies inside the clip, so its segments are not clipped.
    void setAllInside(bool inside) { m_allInside = inside; }
    // The current pen's pattern length in device pixels (0 for a solid line).
    double patternPixels() const;

private:
    struct Batch {
        QRgb colour = 0;
        double width = 1;
        QPen pen;
        std::vector<QLineF> lines;
        std::vector<QPointF> dots;
    };
    Batch& batchFor(QRgb colour, double width);
    void emitSegment(QPointF a, QPointF b);
    void pixelLine(QPointF a, QPointF b, QRgb colour);
    void pixelDot(QPointF p, QRgb colour);
    void emitDot(QPointF p);
    // Paints the pending run of a thick polyline. On paper a run stays pending while the
    // next path of the same pen continues it.
    void emitRun();
    void flushBatches();
    QPointF onGrid(QPointF p) const;
    static bool samePen(const StrokePen& a, const StrokePen& b);
    void strokeSolidThick(const QPointF* pts, size_t n, bool closed);
    void strokeDashed(const QPointF* pts, size_t n, bool closed);

    QPainter& m_p;
    QRectF m_clip;
    StrokePen m_pen;
    QPen m_qpen; // the current pen, for what is painted at once
    bool m_pixelWidths = false;
    bool m_allInside = false;
    bool m_batched = true; // the current pen's strokes go into a batch
    int m_strands = 1;     // parallel one-pixel lines per line of the current pen
    Batch* m_batch = nullptr;
    std::vector<Batch> m_batches; // in the order of first use
    size_t m_pending = 0;         // lines and dots waiting in all batches
    std::vector<QPointF> m_run;   // the visible run of a thick polyline being built
    uchar* m_bits = nullptr;      // the image's pixels when they are written directly
    uchar* m_pausedBits = nullptr;
    qsizetype m_bytesPerLine = 0;
    int m_width = 0, m_height = 0;
};

// Clips the segment a→b to `r`: the parameter interval [t0, t1] inside, or false.
bool clipSegment(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1);
// Clips a closed ring to `r` (Sutherland–Hodgman); empty when nothing is inside.
std::vector<QPointF> clipRing(const std::vector<QPointF>& ring, const QRectF& r);

} // namespace dvp::render
