// View mapping between drawing units and pixels.
#include "engine/view_transform.h"

#include <algorithm>

namespace dvp {

// Sizes of zero or less are ignored, so the window keeps a positive width and height.
void ViewTransform::setWindowSize(int w, int h) {
    if (w > 0 && h > 0) {
        m_width = w;
        m_height = h;
    }
}

// Screen y grows downwards and world y upwards, hence the minus. With centre (0,0), scale 2 and an
// 800×600 window, world (10,5) maps to (420,290).
Point ViewTransform::worldToScreen(Point w) const {
    return {m_width / 2.0 + (w.x - m_centre.x) * m_scale,
            m_height / 2.0 - (w.y - m_centre.y) * m_scale};
}

Point ViewTransform::screenToWorld(Point s) const {
    return {m_centre.x + (s.x - m_width / 2.0) / m_scale,
            m_centre.y - (s.y - m_height / 2.0) / m_scale};
}

// The centre is always taken, but a scale that is not positive or not finite leaves the old scale.
// This keeps the divisions in screenToWorld valid.
void ViewTransform::setView(Point centre, double scale) {
    m_centre = centre;
    if (scale > 0 && std::isfinite(scale))
        m_scale = std::clamp(scale, 1e-9, 1e9);
}

Box ViewTransform::visibleBox() const {
    Box b;
    b.add(screenToWorld({0, 0}));
    b.add(screenToWorld({static_cast<double>(m_width), static_cast<double>(m_height)}));
    return b;
}

void ViewTransform::zoomToBox(const Box& box, double margin) {
    if (box.empty())
        return;
    // Sides are floored at 1e-6 so a point or a straight line does not divide by zero. For an
    // 800×600 window and a 100×50 box with margin 0.05, the scale is min(720/100, 540/50) = 7.2.
    const double w = std::max(box.width(), 1e-6), h = std::max(box.height(), 1e-6);
    const double usableW = m_width * (1 - 2 * margin), usableH = m_height * (1 - 2 * margin);
    setView(box.centre(), std::min(usableW / w, usableH / h));
}

void ViewTransform::zoomAt(double factor, Point anchor) {
    if (factor <= 0)
        return;
    const Point before = screenToWorld(anchor);
    setView(m_centre, m_scale * factor);
    // Shifting the centre by the drift of the anchor's world point puts that point back under the
    // pixel, even when setView clamped the scale.
    const Point after = screenToWorld(anchor);
    m_centre = {m_centre.x + before.x - after.x, m_centre.y + before.y - after.y};
}

void ViewTransform::panPixels(double dx, double dy) {
    // Pixels are divided by the scale to get drawing units; dy is added because screen y is
    // flipped.
    m_centre = {m_centre.x - dx / m_scale, m_centre.y + dy / m_scale};
}

} // namespace dvp
