// Clipping, dashing and batching of device-space strokes.
#include "render/stroker.h"
#include "render/scanline_fill.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace dvp::render {

namespace {

// Lines up to this width are one-pixel cosmetic lines.
constexpr double kThinWidth = 1.5;
// Lines narrower than this are batched; wider ones are painted as polylines at once, with
// round joins and ends.
constexpr double kBatchedWidth = 4;
// Batched lines are painted when this many are waiting, to bound the memory, and when this
// many pens are in use.
constexpr size_t kBatchLimit = 65536;
constexpr size_t kMaxBatches = 64;
// Dashes shorter than this on the screen blur into a solid line; it is drawn solid.
constexpr double kMinPatternPixels = 3;
// Bound on the dashes of one segment (a pattern far smaller than the segment's length).
constexpr double kMaxDashesPerSegment = 200000;

QPointF lerp(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

} // namespace

bool clipSegment(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
    // Liang–Barsky.
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

std::vector<QPointF> clipRing(const std::vector<QPointF>& ring, const QRectF& r) {
    std::vector<QPointF> out = ring, in;
    // One pass per window edge: keep the side inside, add crossings.
    for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
        in.swap(out);
        out.clear();
        auto inside = [&](QPointF p) {
            switch (edge) {
            case 0:
                return p.x() >= r.left();
            case 1:
                return p.x() <= r.right();
            case 2:
                return p.y() >= r.top();
            default:
                return p.y() <= r.bottom();
            }
        };
        auto cross = [&](QPointF a, QPointF b) {
            double t = 0;
            switch (edge) {
            case 0:
                t = (r.left() - a.x()) / (b.x() - a.x());
                break;
            case 1:
                t = (r.right() - a.x()) / (b.x() - a.x());
                break;
            case 2:
                t = (r.top() - a.y()) / (b.y() - a.y());
                break;
            default:
                t = (r.bottom() - a.y()) / (b.y() - a.y());
                break;
            }
            return lerp(a, b, t);
        };
        const size_t n = in.size();
        for (size_t i = 0; i < n; ++i) {
            const QPointF cur = in[i], prev = in[(i + n - 1) % n];
            const bool ci = inside(cur), pi = inside(prev);
            if (ci) {
                if (!pi)
                    out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (pi) {
                out.push_back(cross(prev, cur));
            }
        }
    }
    return out;
}

Stroker::Stroker(QPainter& painter, const QRectF& clip, bool pixelWidths)
    : m_p(painter), m_clip(clip), m_pixelWidths(pixelWidths) {
    m_batches.reserve(kMaxBatches);
}

Stroker::~Stroker() {
    flush();
}

void Stroker::useDirectPixels(bool allowed) {
    m_bits = nullptr;
    QPaintDevice* device = m_p.device();
    if (!allowed || !device || device->devType() != QInternal::Image ||
        m_p.testRenderHint(QPainter::Antialiasing) || m_p.hasClipping() ||
        !m_p.deviceTransform().isIdentity() ||
        m_p.compositionMode() != QPainter::CompositionMode_SourceOver || m_p.opacity() != 1.0)
        return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
        f != QImage::Format_ARGB32_Premultiplied)
        return;
    m_bits = image->bits(); // the painter holds the image, so this does not detach it
    m_bytesPerLine = image->bytesPerLine();
    m_width = image->width();
    m_height = image->height();
}

bool Stroker::pauseDirectPixels() {
    flush();
    m_pausedBits = m_bits;
    m_bits = nullptr;
    return m_pausedBits != nullptr;
}

void Stroker::resumeDirectPixels(bool wasOn) {
    flush();
    m_bits = wasOn ? m_pausedBits : nullptr;
}

void Stroker::pixelDot(QPointF p, QRgb colour) {
    const double x = std::floor(p.x()), y = std::floor(p.y());
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(y) *
                                         m_bytesPerLine)[static_cast<int>(x)] = colour;
}

void Stroker::pixelLine(QPointF a, QPointF b, QRgb colour) {
    // The paint engine's rule for aliased one-pixel lines: along the line's main axis, the
    // pixels whose centres lie between the ends (the far end left out); across it, the pixel
    // holding the line at that centre.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const double lo = xMajor ? std::min(a.x(), b.x()) : std::min(a.y(), b.y());
    const double hi = xMajor ? std::max(a.x(), b.x()) : std::max(a.y(), b.y());
    const int along = xMajor ? m_width : m_height, across = xMajor ? m_height : m_width;
    const int first = std::max(0, static_cast<int>(std::ceil(lo - 0.5)));
    const int last = std::min(along, static_cast<int>(std::ceil(hi - 0.5)));
    if (first >= last)
        return;
    const double slope = xMajor ? dy / dx : dx / dy;
    const double u0 = xMajor ? a.x() : a.y(), v0 = xMajor ? a.y() : a.x();
    // The segment lies inside the clip, so every v fits an int; the floor is taken inline,
    // as a library call per pixel would cost more than the pixel.
    auto floorOf = [](double v) {
        const int i = static_cast<int>(v);
        return v < i ? i - 1 : i;
    };
    if (xMajor) {
        for (int u = first; u < last; ++u) {
            const int v = floorOf(v0 + (u + 0.5 - u0) * slope);
            if (v >= 0 && v < across)
                reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(v) * m_bytesPerLine)[u] =
                    colour;
        }
    } else {
        for (int u = first; u < last; ++u) {
            const int v = floorOf(v0 + (u + 0.5 - u0) * slope);
            if (v >= 0 && v < across)
                reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(u) * m_bytesPerLine)[v] =
                    colour;
        }
    }
}

Stroker::Batch& Stroker::batchFor(QRgb colour, double width) {
    for (Batch& b : m_batches)
        if (b.colour == colour && b.width == width)
            return b;
    if (m_batches.size() == kMaxBatches) {
        flush();
        m_batches.clear();
    }
    Batch& b = m_batches.emplace_back();
    b.colour = colour;
    b.width = width;
    // Thin lines: a cosmetic pen, the rasteriser's fast path. Two and three pixel lines get
    // square ends, which also close the joins of polylines.
    b.pen = QPen(QColor::fromRgba(colour), width, Qt::SolidLine,
                 width <= kThinWidth ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin);
    b.pen.setCosmetic(width <= kThinWidth);
    return b;
}

bool Stroker::samePen(const StrokePen& a, const StrokePen& b) {
    return a.colour == b.colour && a.width == b.width && a.pattern == b.pattern &&
           a.patternScale == b.patternScale && a.flatCap == b.flatCap && a.highlight == b.highlight;
}

void Stroker::setPen(const StrokePen& pen) {
    // A pending run belongs to the old pen.
    if (!m_run.empty() && !samePen(pen, m_pen))
        emitRun();
    m_pen = pen;
    m_batched = pen.width < kBatchedWidth && !pen.highlight;
    m_strands = 1;
    if (m_batched) {
        const double width = pen.width <= kThinWidth ? 1.0 : std::round(pen.width);
        if (m_pixelWidths && width > 1)
            m_strands = static_cast<int>(width);
        m_batch = &batchFor(pen.colour, m_strands > 1 ? 1.0 : width);
        return;
    }
    m_batch = nullptr;
    m_qpen = QPen(QColor::fromRgba(pen.colour), pen.width, Qt::SolidLine,
                  pen.flatCap ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    if (pen.highlight) {
        m_qpen.setWidthF(std::max(1.0, pen.width));
        m_qpen.setDashPattern({4, 3});
        m_qpen.setCapStyle(Qt::FlatCap);
    }
}

void Stroker::flush() {
    emitRun();
    flushBatches();
}

void Stroker::flushBatches() {
    if (m_pending == 0)
        return;
    for (Batch& b : m_batches) {
        if (!b.lines.empty()) {
            m_p.setPen(b.pen);
            m_p.drawLines(b.lines.data(), static_cast<int>(b.lines.size()));
            b.lines.clear();
        }
        if (!b.dots.empty()) {
            QPen dotPen = b.pen;
            dotPen.setCapStyle(b.width > kThinWidth ? Qt::RoundCap : Qt::SquareCap);
            m_p.setPen(dotPen);
            m_p.drawPoints(b.dots.data(), static_cast<int>(b.dots.size()));
            b.dots.clear();
        }
    }
    m_pending = 0;
}

void Stroker::line(QPointF a, QPointF b) {
    const QPointF pts[2] = {a, b};
    polyline(pts, 2, false);
}

void Stroker::dot(QPointF p) {
    if (!m_clip.contains(p))
        return;
    emitDot(p);
}

void Stroker::dot(QPointF p, const QColor& colour) {
    if (!m_clip.contains(p))
        return;
    if (m_bits && colour.alpha() == 255) {
        pixelDot(p, colour.rgba());
        return;
    }
    emitRun(); // the dot comes after the pending run
    batchFor(colour.rgba(), 1).dots.push_back(p);
    // The current pen's batch may have moved if the batches were emptied.
    if (m_batched)
        m_batch =
            &batchFor(m_pen.colour,
                      m_strands > 1 || m_pen.width <= kThinWidth ? 1.0 : std::round(m_pen.width));
    if (++m_pending >= kBatchLimit)
        flush();
}

void Stroker::emitDot(QPointF p) {
    if (m_batched) {
        if (m_bits && m_strands == 1 && qAlpha(m_pen.colour) == 255 && m_pen.width <= kThinWidth) {
            pixelDot(p, m_pen.colour);
            return;
        }
        if (m_strands > 1)
            batchFor(m_pen.colour, m_strands).dots.push_back(p);
        else
            m_batch->dots.push_back(p);
        if (++m_pending >= kBatchLimit)
            flush();
        return;
    }
    flush();
    QPen dotPen = m_qpen;
    dotPen.setStyle(Qt::SolidLine);
    dotPen.setCapStyle(Qt::RoundCap);
    m_p.setPen(dotPen);
    m_p.drawPoint(p);
}

void Stroker::emitSegment(QPointF a, QPointF b) {
    if (m_batched) {
        const bool direct =
            m_bits && qAlpha(m_pen.colour) == 255 && (m_strands > 1 || m_pen.width <= kThinWidth);
        if (direct && m_strands == 1) {
            pixelLine(a, b, m_pen.colour);
            return;
        }
        if (direct) {
            const bool flat = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
            for (int i = 0; i < m_strands; ++i) {
                const double o = i - (m_strands - 1) / 2.0;
                const QPointF d = flat ? QPointF(0, o) : QPointF(o, 0);
                pixelLine(a + d, b + d, m_pen.colour);
            }
            return;
        }
        if (m_strands == 1) {
            m_batch->lines.emplace_back(a, b);
        } else {
            // Strands side by side across the line's main direction, centred on it.
            const bool flat = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
            for (int i = 0; i < m_strands; ++i) {
                const double o = i - (m_strands - 1) / 2.0;
                const QPointF d = flat ? QPointF(0, o) : QPointF(o, 0);
                m_batch->lines.emplace_back(a + d, b + d);
            }
        }
        if (++m_pending >= kBatchLimit)
            flush();
        return;
    }
    // Thick or highlighted dashes: each one is a line of the pen, in order.
    flush();
    m_p.setPen(m_qpen);
    m_p.drawLine(QLineF(a, b));
}

QPointF Stroker::onGrid(QPointF p) const {
    if (m_pixelWidths)
        return p;
    // On paper the device grid is finer than any printer: whole device units keep the
    // written paths short.
    return {std::round(p.x()), std::round(p.y())};
}

void Stroker::emitRun() {
    if (m_run.size() >= 2) {
        flushBatches();
        m_p.setPen(m_qpen);
        m_p.drawPolyline(m_run.data(), static_cast<int>(m_run.size()));
    }
    m_run.clear();
}

double Stroker::patternPixels() const {
    if (!m_pen.pattern)
        return 0;
    double sum = 0;
    for (double d : *m_pen.pattern)
        sum += std::abs(d);
    return sum * m_pen.patternScale;
}

void Stroker::polyline(const QPointF* pts, size_t n, bool closed) {
    if (n == 0)
        return;
    if (n == 1) {
        dot(pts[0]);
        return;
    }
    if (patternPixels() >= kMinPatternPixels) {
        strokeDashed(pts, n, closed);
        return;
    }
    if (!m_batched) {
        strokeSolidThick(pts, n, closed);
        return;
    }
    const size_t count = closed ? n : n - 1;
    if (m_allInside) {
        for (size_t i = 0; i + 1 < n; ++i)
            emitSegment(pts[i], pts[i + 1]);
        if (closed)
            emitSegment(pts[n - 1], pts[0]);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % n];
        double t0, t1;
        if (!clipSegment(a, b, m_clip, t0, t1))
            continue;
        if (t0 == 0 && t1 == 1)
            emitSegment(a, b);
        else
            emitSegment(lerp(a, b, t0), lerp(a, b, t1));
    }
}

void Stroker::strokeSolidThick(const QPointF* pts, size_t n, bool closed) {
    const size_t count = closed ? n : n - 1;
    // On paper a path that starts where the pending run ends, in the same pen, continues
    // that run: a chain of single lines becomes one path with true round joins, which is
    // what the round caps drew anyway, in a fraction of the output.
    const bool chains = !m_pixelWidths && !m_pen.flatCap;
    if (!chains || m_run.empty() || m_run.back() != onGrid(pts[0]))
        emitRun();
    for (size_t i = 0; i < count; ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % n];
        double t0, t1;
        if (!clipSegment(a, b, m_clip, t0, t1)) {
            emitRun();
            continue;
        }
        if (t0 > 0)
            emitRun();
        if (m_run.empty())
            m_run.push_back(onGrid(lerp(a, b, t0)));
        const QPointF next = onGrid(lerp(a, b, t1));
        // A step that vanishes on the grid adds nothing to a run that already has a length.
        if (m_run.size() < 2 || next != m_run.back())
            m_run.push_back(next);
        if (t1 < 1)
            emitRun();
    }
    if (!chains)
        emitRun();
}

void Stroker::strokeDashed(const QPointF* pts, size_t n, bool closed) {
    const std::vector<double>& pat = *m_pen.pattern;
    const double scale = m_pen.patternScale;
    const double patternLength = patternPixels();
    const size_t count = closed ? n : n - 1;
    double along = 0; // distance from the path's start to the current segment's start
    for (size_t i = 0; i < count; ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % n];
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        double t0, t1;
        if (len <= 0 || !clipSegment(a, b, m_clip, t0, t1)) {
            along += len;
            continue;
        }
        if ((t1 - t0) * len / patternLength > kMaxDashesPerSegment) {
            emitSegment(lerp(a, b, t0), lerp(a, b, t1));
            along += len;
            continue;
        }
        // Walk the pattern from the first visible distance to the last.
        const double from = along + t0 * len, to = along + t1 * len;
        double cycleStart = std::floor(from / patternLength) * patternLength;
        size_t k = 0;
        double pos = cycleStart;
        while (pos < to) {
            const double d = pat[k] * scale;
            const double next = pos + std::abs(d);
            if (d > 0 && next > from) {
                const double s0 = std::max(pos, from) - along, s1 = std::min(next, to) - along;
                emitSegment(lerp(a, b, s0 / len), lerp(a, b, s1 / len));
            } else if (d == 0 && pos >= from) {
                emitDot(lerp(a, b, (pos - along) / len));
            }
            pos = next;
            if (++k == pat.size())
                k = 0;
        }
        along += len;
    }
}

void Stroker::fill(const std::vector<std::vector<QPointF>>& rings, const QColor& colour) {
    flush();
    std::vector<std::vector<QPointF>> clipped;
    size_t vertices = 0;
    for (const auto& ring : rings) {
        if (ring.size() < 3)
            continue;
        std::vector<QPointF> c = clipRing(ring, m_clip);
        if (c.size() < 3)
            continue;
        vertices += c.size();
        clipped.push_back(std::move(c));
    }
    if (clipped.empty())
        return;
    // QPainter's rasterisers take far more than linear time on paths of tens of thousands
    // of edges; on raster devices those are filled scanline by scanline instead.
    constexpr size_t kMaxPathFillVertices = 4096;
    if (m_pixelWidths && vertices > kMaxPathFillVertices) {
        scanlineFill(m_p, clipped, colour, m_clip);
        return;
    }
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& c : clipped) {
        path.addPolygon(QPolygonF(QList<QPointF>(c.begin(), c.end())));
        path.closeSubpath();
    }
    m_p.fillPath(path, colour);
}

} // namespace dvp::render
