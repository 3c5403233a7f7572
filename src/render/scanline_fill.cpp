// Even-odd scanline filling of large polygons (see scanline_fill.h).
#include "render/scanline_fill.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dvp::render {

namespace {

// This gives 16 samples per pixel, so a pixel's coverage runs from 0 to 16.
constexpr int kSub = 4;        // samples per pixel along each axis
// Bounds the band image to width × 128 pixels, whatever the polygon's height.
constexpr int kBandRows = 128; // pixel rows painted as one image

// A non-horizontal edge stored top to bottom, so that sample rows, which only move downwards, meet
// it in order.
struct Edge {
    double yTop, yBottom; // yTop < yBottom
    double xAtTop, slope; // x at yTop, dx/dy
};

} // namespace

void scanlineFill(QPainter& painter, const std::vector<std::vector<QPointF>>& rings,
                  const QColor& colour, const QRectF& clip) {
    std::vector<Edge> edges;
    // Each bound starts at the clip's opposite edge. Rings lying wholly outside the clip therefore
    // end with x1 <= x0 or y1 <= y0 and return early.
    double minX = clip.right(), maxX = clip.left(), minY = clip.bottom(), maxY = clip.top();
    for (const auto& ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i) {
            // The index wraps, so the last vertex joins the first and each ring is closed.
            const QPointF a = ring[i], b = ring[(i + 1) % ring.size()];
            minX = std::min({minX, a.x(), b.x()});
            maxX = std::max({maxX, a.x(), b.x()});
            minY = std::min({minY, a.y(), b.y()});
            maxY = std::max({maxY, a.y(), b.y()});
            // Edges with a non-finite coordinate are dropped along with horizontal ones.
            if (a.y() == b.y() || !std::isfinite(a.x() + a.y() + b.x() + b.y()))
                continue; // horizontal edges never cross a sample row
            const bool down = a.y() < b.y();
            const QPointF top = down ? a : b, bottom = down ? b : a;
            edges.push_back(
                {top.y(), bottom.y(), top.x(), (bottom.x() - top.x()) / (bottom.y() - top.y())});
        }
    }
    const int x0 = std::max(static_cast<int>(std::floor(std::max(minX, clip.left()))), 0);
    const int x1 = static_cast<int>(std::ceil(std::min(maxX, clip.right())));
    const int y0 = std::max(static_cast<int>(std::floor(std::max(minY, clip.top()))), 0);
    const int y1 = static_cast<int>(std::ceil(std::min(maxY, clip.bottom())));
    if (edges.empty() || x1 <= x0 || y1 <= y0)
        return;
    // Sorting by top lets `next` walk the edges once, adding each to the active list when the
    // sample rows reach it.
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });

    const int width = x1 - x0;
    const int subWidth = width * kSub;
    // One slot more than the samples, so that a crossing clamped to the right end has a place.
    // That slot is never read by the parity walk.
    std::vector<uint8_t> toggles(static_cast<size_t>(subWidth) + 1);
    std::vector<uint8_t> coverage(static_cast<size_t>(width));
    std::vector<const Edge*> active;
    size_t next = 0;
    const QRgb rgb = colour.rgb();
    const int alpha = colour.alpha();

    for (int bandTop = y0; bandTop < y1; bandTop += kBandRows) {
        const int rows = std::min(kBandRows, y1 - bandTop);
        QImage band(width, rows, QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        bool inked = false;
        for (int row = 0; row < rows; ++row) {
            std::fill(coverage.begin(), coverage.end(), 0);
            for (int s = 0; s < kSub; ++s) {
                // Samples sit at sub-row centres. For row 10 these are 10.125, 10.375, 10.625 and
                // 10.875.
                const double y = bandTop + row + (s + 0.5) / kSub;
                while (next < edges.size() && edges[next].yTop <= y)
                    active.push_back(&edges[next++]);
                // Each edge covers [yTop, yBottom), so a vertex shared by two edges is crossed
                // only once.
                std::erase_if(active, [y](const Edge* e) { return e->yBottom <= y; });
                if (active.empty())
                    continue;
                // Each crossing toggles the sample it falls in; a running parity then tells
                // which samples are inside (two crossings in one sample cancel).
                std::fill(toggles.begin(), toggles.end(), 0);
                for (const Edge* e : active) {
                    if (y < e->yTop)
                        continue;
                    // The crossing's x, measured in samples from the box's left edge.
                    const double x = (e->xAtTop + (y - e->yTop) * e->slope - x0) * kSub;
                    // A sample is inside when its centre lies right of the crossing. For example,
                    // x = 5.3 gives ceil(4.8) = 5, and sample 5's centre at 5.5 lies to its right.
                    // Crossings outside the box are clamped to its ends.
                    const int k = x <= 0          ? 0
                                  : x >= subWidth ? subWidth
                                                  : static_cast<int>(std::ceil(x - 0.5));
                    toggles[static_cast<size_t>(k)] ^= 1;
                }
                uint8_t inside = 0;
                for (int j = 0; j < subWidth; ++j) {
                    inside ^= toggles[static_cast<size_t>(j)];
                    // Sums the inside samples of four columns over four rows into each pixel's
                    // coverage.
                    coverage[static_cast<size_t>(j / kSub)] += inside;
                }
            }
            auto* line = reinterpret_cast<QRgb*>(band.scanLine(row));
            for (int x = 0; x < width; ++x) {
                const int c = coverage[static_cast<size_t>(x)];
                if (c == 0)
                    continue;
                // Scales the colour's alpha by coverage. For example, 8 of 16 samples with alpha
                // 255 gives 127.
                const int a = alpha * c / (kSub * kSub);
                // The band's format is premultiplied, so the colour channels are scaled to match.
                line[x] = qPremultiply(qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), a));
                inked = true;
            }
        }
        // Bands with no covered pixel are skipped. The painter's transform is the identity, so the
        // band lands at device coordinates.
        if (inked)
            painter.drawImage(QPointF(x0, bandTop), band);
    }
}

} // namespace dvp::render
