// Clipping, dashing and batching of device-space strokes.
#include "render/stroker.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace dvp::render {

namespace {

// Thin lines go into one drawLines call; thicker ones are painted as polylines so that
// their joins are closed.
constexpr double kThinWidth = 1.5;
// Lines of one batch are painted when this many are waiting, to bound the memory.
constexpr size_t kBatchLimit = 65536;
// Dashes shorter than this on the screen blur into a solid line; it is drawn solid.
constexpr double kMinPatternPixels = 3;
// Bound on the dashes of one segment (a pattern far smaller than the segment's length).
constexpr double kMaxDashesPerSegment = 200000;

QPointF lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

}  // namespace

bool clipSegment(QPointF a, QPointF b, const QRectF& r, double& t0, double& t1) {
    // Liang–Barsky.
    t0 = 0;
    t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(),
                         r.bottom() - a.y()};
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
            case 0: return p.x() >= r.left();
            case 1: return p.x() <= r.right();
            case 2: return p.y() >= r.top();
            default: return p.y() <= r.bottom();
            }
        };
        auto cross = [&](QPointF a, QPointF b) {
            double t = 0;
            switch (edge) {
            case 0: t = (r.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (r.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (r.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (r.bottom() - a.y()) / (b.y() - a.y()); break;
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

Stroker::Stroker(QPainter& painter, const QRectF& clip) : m_p(painter), m_clip(clip) {}

Stroker::~Stroker() { flush(); }

void Stroker::setPen(const StrokePen& pen) {
    const bool same = pen.colour == m_pen.colour && pen.width == m_pen.width &&
                      pen.flatCap == m_pen.flatCap && pen.highlight == m_pen.highlight;
    if (same && m_hasPen) {
        m_pen.dashes = pen.dashes;
        return;
    }
    flush();
    m_pen = pen;
    m_hasPen = true;
    m_thin = pen.width <= kThinWidth && !pen.highlight;
    m_qpen = QPen(pen.colour, std::max(pen.width, 1.0), Qt::SolidLine,
                  pen.flatCap ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
    if (pen.highlight) {
        m_qpen.setDashPattern({4, 3});
        m_qpen.setCapStyle(Qt::FlatCap);
        m_thin = false;
    }
}

void Stroker::flush() {
    if (m_lines.empty() && m_dots.empty())
        return;
    m_p.setPen(m_qpen);
    if (!m_lines.empty())
        m_p.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
    if (!m_dots.empty()) {
        QPen dotPen = m_qpen;
        dotPen.setStyle(Qt::SolidLine);
        dotPen.setCapStyle(m_pen.width > kThinWidth ? Qt::RoundCap : Qt::SquareCap);
        dotPen.setWidthF(std::max(1.0, m_pen.width));
        m_p.setPen(dotPen);
        m_p.drawPoints(m_dots.data(), static_cast<int>(m_dots.size()));
    }
    m_lines.clear();
    m_dots.clear();
}

void Stroker::line(QPointF a, QPointF b) {
    const QPointF pts[2] = {a, b};
    polyline(pts, 2, false);
}

void Stroker::dot(QPointF p) {
    if (!m_clip.contains(p))
        return;
    m_dots.push_back(p);
    if (m_dots.size() >= kBatchLimit)
        flush();
}

void Stroker::emitSegment(QPointF a, QPointF b) {
    ++m_segments;
    if (m_thin) {
        m_lines.emplace_back(a, b);
        if (m_lines.size() >= kBatchLimit)
            flush();
        return;
    }
    // Thick or highlighted dashes: each one is a line of the pen.
    flush();
    m_p.setPen(m_qpen);
    m_p.drawLine(QLineF(a, b));
}

void Stroker::emitRun() {
    if (m_run.size() >= 2) {
        flush();
        m_p.setPen(m_qpen);
        m_p.drawPolyline(m_run.data(), static_cast<int>(m_run.size()));
        m_segments += m_run.size() - 1;
    }
    m_run.clear();
}

void Stroker::polyline(const QPointF* pts, size_t n, bool closed) {
    if (n == 0)
        return;
    if (n == 1) {
        dot(pts[0]);
        return;
    }
    double patternLength = 0;
    for (double d : m_pen.dashes)
        patternLength += std::abs(d);
    if (!m_pen.dashes.empty() && patternLength >= kMinPatternPixels) {
        strokeDashed(pts, n, closed);
        return;
    }
    if (!m_thin) {
        strokeSolidThick(pts, n, closed);
        return;
    }
    const size_t count = closed ? n : n - 1;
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
    m_run.clear();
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
            m_run.push_back(lerp(a, b, t0));
        m_run.push_back(lerp(a, b, t1));
        if (t1 < 1)
            emitRun();
    }
    emitRun();
}

void Stroker::strokeDashed(const QPointF* pts, size_t n, bool closed) {
    const std::vector<double>& pat = m_pen.dashes;
    double patternLength = 0;
    for (double d : pat)
        patternLength += std::abs(d);
    const size_t count = closed ? n : n - 1;
    double along = 0;  // distance from the path's start to the current segment's start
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
            const double d = pat[k];
            const double next = pos + std::abs(d);
            if (d > 0 && next > from) {
                const double s0 = std::max(pos, from) - along, s1 = std::min(next, to) - along;
                emitSegment(lerp(a, b, s0 / len), lerp(a, b, s1 / len));
            } else if (d == 0 && pos >= from) {
                const QPointF p = lerp(a, b, (pos - along) / len);
                if (m_thin) {
                    m_dots.push_back(p);
                } else {
                    flush();
                    m_dots.push_back(p);
                    flush();
                }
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
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    bool any = false;
    for (const auto& ring : rings) {
        if (ring.size() < 3)
            continue;
        std::vector<QPointF> clipped = clipRing(ring, m_clip);
        if (clipped.size() < 3)
            continue;
        path.addPolygon(QPolygonF(QList<QPointF>(clipped.begin(), clipped.end())));
        path.closeSubpath();
        any = true;
    }
    if (!any)
        return;
    m_p.fillPath(path, colour);
}

}  // namespace dvp::render
