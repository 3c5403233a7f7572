// Filling polygons of very many vertices on raster devices. QPainter's rasterisers take far
// more than linear time on boundaries of tens of thousands of edges (a zigzag hatch of
// 200 000 vertices took minutes); this even-odd filler works scanline by scanline with 4 × 4
// samples per pixel and no sorting, so its cost is the number of edge crossings plus the
// pixels of the polygon's box.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace dvp::render {

// Fills the rings (device coordinates, already clipped to `clip`) with the even-odd rule in
// `colour`, antialiased by coverage, onto `painter`, whose transform must be the identity.
void scanlineFill(QPainter& painter, const std::vector<std::vector<QPointF>>& rings,
                  const QColor& colour, const QRectF& clip);

} // namespace dvp::render
