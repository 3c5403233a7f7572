// The rubber band: temporary segments, arcs, texts and points a command shows over the
// drawing while the cursor moves. It is never part of the drawing; the view draws it.
#pragma once

#include <optional>
#include <vector>

#include "engine/entity.h"
#include "engine/shape.h"

namespace dvp {

class Drawing;

struct Preview {
    struct Box {
        Point a, b;
        bool crossing = false; // right-to-left: touching counts (drawn dashed)
    };
    std::vector<Segment> segments;
    std::vector<Arc> arcs;
    std::vector<TextGeom> texts;
    std::vector<Point> points;
    std::optional<Box> selectionBox;

    void clear();
    bool empty() const;

    void addSegment(Point a, Point b) { segments.push_back({a, b}); }
    void addPrimitives(const Primitives& p, const Affine& xf = {});
    // The outline of an entity that is not (yet) in the drawing.
    void addEntity(const Drawing& d, const Entity& e, const Affine& xf = {});
};

// The outline of many entities, taken once and then drawn moved, turned or scaled at every
// mouse move. Large selections are cut short, their remainder shown by its bounding box, so a
// move of a whole plan stays smooth.
class PreviewShape {
public:
    void build(const Drawing& d, const std::vector<EntityId>& ids);
    void draw(Preview& out, const Affine& xf) const;
    bool empty() const { return m_prims.empty() && m_texts.empty() && m_rest.empty(); }

private:
    Primitives m_prims;
    std::vector<TextGeom> m_texts;
    Box m_rest;
};

} // namespace dvp
