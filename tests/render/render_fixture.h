// Helpers of the renderer tests: small drawings built in code, painted into images whose
// pixels the tests look at. One drawing unit is one pixel unless a test zooms.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

#include "engine/drawing.h"
#include "engine/view_transform.h"
#include "render/gui_application.h"
#include "render/renderer.h"

namespace dvp::render::test {

inline void requireGui() {
    std::string error;
    ASSERT_TRUE(ensureGuiApplication(error)) << error;
}

// A view of `w`×`h` pixels whose bottom-left pixel corner is drawing point (0, 0), at
// `scale` pixels per unit: drawing (x, y) is pixel (x·s, h − y·s).
inline ViewTransform pixelView(int w, int h, double scale = 1) {
    ViewTransform v;
    v.setWindowSize(w, h);
    v.setView({w / 2.0 / scale, h / 2.0 / scale}, scale);
    return v;
}

struct Rendered {
    QImage image;
    RenderStats stats;
};

inline Rendered render(const Drawing& d, const ViewTransform& view, RenderOptions opt = {}) {
    Rendered r;
    r.image = QImage(view.width(), view.height(), QImage::Format_RGB32);
    r.image.fill(opt.background);
    QPainter p(&r.image);
    Renderer renderer(d);
    r.stats = renderer.paint(p, view, opt);
    return r;
}

// Crisp pixels: no antialiasing, so that a one-pixel line has its exact colour.
inline RenderOptions crisp(QColor background = Qt::white) {
    RenderOptions o;
    o.antialias = false;
    o.background = background;
    return o;
}

// The pixel of drawing point (x, y) in a pixelView of scale 1 (the pixel whose lower-left
// corner the point is, nudged inside so that rounding does not move it).
inline QColor at(const QImage& img, double x, double y) {
    return img.pixelColor(static_cast<int>(x), img.height() - 1 - static_cast<int>(y));
}

inline bool isBackground(const QColor& c, const QColor& bg = Qt::white) {
    return c.rgb() == bg.rgb();
}

// Rows (from the top) that hold any pixel different from the background.
inline std::pair<int, int> inkRows(const QImage& img, const QColor& bg = Qt::white) {
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != bg.rgb()) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

inline int inkCount(const QImage& img, const QColor& bg = Qt::white) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != bg.rgb();
    return n;
}

inline Entity lineEntity(Point a, Point b, int colour = kColourByLayer, LayerId layer = {}) {
    Entity e;
    e.colour = colour;
    e.layer = layer;
    e.geom = LineGeom{a, b};
    return e;
}

} // namespace dvp::render::test
