// The mapping between drawing coordinates and window pixels of a view, with zooming and
// panning. Pixels have their origin at the top left, y growing downwards.
#pragma once

#include "engine/geometry.h"

namespace dvp {

class ViewTransform {
public:
    void setWindowSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    Point worldToScreen(Point w) const;
    Point screenToWorld(Point s) const;
    // Pixels per drawing unit.
    double scale() const { return m_scale; }
    Point centre() const { return m_centre; }
    void setView(Point centre, double scale);
    // The drawing area the window shows.
    Box visibleBox() const;

    // Shows `box` with a margin of `margin` (fraction of the window) on every side.
    void zoomToBox(const Box& box, double margin = 0.05);
    // Zooms by `factor` keeping the drawing point under the pixel `anchor` in place.
    void zoomAt(double factor, Point anchor);
    void panPixels(double dx, double dy);

private:
    int m_width = 800, m_height = 600;
    Point m_centre{0, 0};
    double m_scale = 1;
};

} // namespace dvp
