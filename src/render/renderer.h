// The renderer: paints the visible part of a Drawing with QPainter through a ViewTransform,
// for the drawing view, PDF pages and images. Culls with the drawing's R-tree, so a frame
// costs what is visible; entities smaller than a pixel become dots.
#pragma once

#include <QColor>

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/drawing.h"
#include "engine/view_transform.h"

class QPainter;

namespace dvp::render {

struct RenderCaches;

struct RenderOptions {
    QColor background{Qt::white}; // decides colour 7 and the contrast of faint colours
    bool showLineWeights = true;  // false: every line one pixel wide
    // Device pixels per millimetre for true line widths (PDF: resolution / 25.4). 0 means a
    // screen or image: widths in pixels, clamped to maxWeightPixels.
    double pixelsPerMm = 0;
    double maxWeightPixels = 6;
    bool antialias = true;
    // Printing (PDF): layers marked not to plot, and "Defpoints", are left out.
    bool printing = false;
    // Entities smaller than a pixel as dots, texts smaller than minTextPixels as a line.
    bool levelOfDetail = true;
    double minTextPixels = 2;
    // Selection highlight and grips (the drawing view passes its selection set here).
    std::unordered_set<EntityId> selected;
    bool showGrips = true;
    QColor highlightColour{0, 120, 215};
    QColor gripColour{30, 80, 255};
    double gripPixels = 7;
    // Long frames (a PDF page or an image of a whole plan): told now and then what share of
    // the drawing's entities has been painted (0-99); returning false stops the frame and
    // leaves the rest unpainted (RenderStats::stopped).
    std::function<bool(int percent)> progress;
};

// What one frame did: the culling and level-of-detail counters tests and benchmarks read.
struct RenderStats {
    size_t queried = 0;      // model-space entities the R-tree gave for the visible box
    size_t painted = 0;      // of those, painted in full
    size_t dots = 0;         // painted as a dot (smaller than a pixel)
    size_t textLines = 0;    // texts painted as a line (too small to read)
    size_t hidden = 0;       // on a hidden or frozen layer
    size_t grips = 0;        // grip squares painted
    size_t framedBlocks = 0; // block references shown as their extents frame (too large or deep)
    bool stopped = false;    // the progress callback stopped the frame
    Box queryBox;            // the drawing area asked of the R-tree
};

class Renderer {
public:
    explicit Renderer(const Drawing& drawing);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Paints what `view` shows onto `painter`, whose device is the view's window (pixel 0,0
    // at the top left, `view.width()` × `view.height()` pixels). The background is not
    // cleared: the caller fills it with `options.background`.
    RenderStats paint(QPainter& painter, const ViewTransform& view,
                      const RenderOptions& options = {});

    // Paints entities that are not in the drawing (a tool's preview: the line being drawn,
    // the symbol following the cursor) with the drawing's layers, linetypes, styles and
    // blocks, on top of what is there.
    RenderStats paintEntities(QPainter& painter, const ViewTransform& view,
                              std::span<const Entity> entities, const RenderOptions& options = {});

    // Grip points of an entity in drawing coordinates: where the view draws grips and where
    // grip editing starts (ends and middle of a line, vertices, centre and quadrants, ...).
    static std::vector<Point> gripPoints(const Entity& e);

    // Forgets loaded pictures and measured fonts (after the drawing was replaced).
    void clearCaches();

private:
    const Drawing& m_drawing;
    std::unique_ptr<RenderCaches> m_caches;
};

} // namespace dvp::render
