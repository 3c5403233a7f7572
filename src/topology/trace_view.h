// What the walks along installation lines see of a drawing, and the probe they are built on:
// a small square (or polygon) around a point, answered by the engine's indexed polygon
// query in the engine's order, keeping installation lines and block references only.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drawing.h"
#include "model/element_kind.h"

namespace dvp {

// Which entities a walk looks at.
enum class TraceScope {
    // The main window's walks: every entity on a layer that is neither off nor frozen.
    WholeDrawing,
    // The count: only what the count's copy of the installation holds — lines, polylines,
    // curves, texts and block references on an unlocked installation layer or "elkmetin",
    // whether the layer is shown or not. Queries skip the rest instead of copying the
    // drawing, so the user's selection and drawing stay untouched while the count runs.
    Installation,
};

// A read-only view of a drawing for the walks. Names are compared exactly in the
// installation scope (as the count does) and ignoring letter case in the whole-drawing
// scope (as the main window does).
class TraceView {
public:
    TraceView(const Drawing& drawing, TraceScope scope);

    const Drawing& drawing() const { return m_d; }
    TraceScope scope() const { return m_scope; }
    NameMatch nameMatch() const {
        return m_scope == TraceScope::Installation ? NameMatch::Exact : NameMatch::IgnoreCase;
    }

    // The entity when it exists and the view shows it.
    const Entity* entity(EntityId id) const;
    bool shows(const Entity& e) const;

    // Probe(P, h): the installation lines and block references touching the closed square
    // of half-size h around c, in the engine's order, without the excluded ones.
    std::vector<EntityId> probe(Point c, double h,
                                std::initializer_list<EntityId> exclude = {}) const;
    // The same for a closed polygon (three or more vertices) or a fence (two vertices).
    std::vector<EntityId> probePolygon(std::span<const Point> polygon,
                                       std::initializer_list<EntityId> exclude = {}) const;
    // Every entity of the view the polygon or fence touches, of any kind.
    std::vector<EntityId> select(std::span<const Point> polygon,
                                 std::initializer_list<EntityId> exclude = {}) const;
    // Number of entities of any kind in the square (what a probe's selection count is).
    size_t selectCount(Point c, double h) const;

    // An installation line: a polyline, or a straight line on an installation line layer
    // (the electrical pen draws straight lines; they are two-vertex lines to the walks).
    bool isLine(EntityId id) const;
    bool isLine(const Entity& e) const;
    bool isBlock(EntityId id) const;

    std::string layerName(EntityId id) const;
    bool layerLocked(EntityId id) const;
    // The block name of a block reference, as stored (empty for other entities).
    std::string blockName(EntityId id) const;
    // Block-name tests with the view's name comparison; surrounding blanks are ignored.
    bool nameEndsWith(EntityId id, std::string_view ending) const;
    bool nameStartsWith(EntityId id, std::string_view prefix) const;
    bool nameIs(EntityId id, std::string_view name) const;
    bool isBoard(EntityId id) const { return isBlock(id) && nameEndsWith(id, "Panosu"); }
    bool isFeed(EntityId id) const { return isBlock(id) && nameEndsWith(id, "Besleme"); }
    bool isMultiLine(EntityId id) const;

    // Geometry of lines: vertex i (0-based), the count, the last vertex, the length.
    int vertexCount(EntityId id) const;
    Point vertex(EntityId id, int i) const;
    Point firstVertex(EntityId id) const { return vertex(id, 0); }
    Point lastVertex(EntityId id) const;
    double length(EntityId id) const;

    // Block references: placement and the first attribute.
    Point insertPoint(EntityId id) const;
    double rotation(EntityId id) const;
    double xScale(EntityId id) const;
    double yScale(EntityId id) const;
    // Value and tag of the first attribute; nothing when the reference has none.
    std::optional<std::string> firstAttribute(EntityId id) const;
    std::string firstAttributeTag(EntityId id) const;
    int32_t tag(EntityId id) const;

private:
    std::vector<EntityId> query(std::span<const Point> polygon,
                                std::initializer_list<EntityId> exclude, bool tracedOnly) const;
    const Layer* layerOf(const Entity& e) const;

    const Drawing& m_d;
    TraceScope m_scope;
};

// The closed square of half-size h around c, as the probe's four corners.
std::vector<Point> probeSquare(Point c, double h);

// Whether the name is one of the layers that carry circuits of a board: "elkisikhat",
// "elkprizhat" or a layer beginning with "elkkolonhat".
bool isCircuitLayer(std::string_view layer, NameMatch match);

} // namespace dvp
